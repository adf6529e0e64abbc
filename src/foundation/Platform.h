#pragma once

#include <QString>

// What differs between platforms: the executable's own path and processes.
QString ExeFileName();
// Processes are matched by the executable's own path and the current user.
qint64 FindProcessByName(const QString &exePath);
// Asks the process to end, waits up to 5000 ms, then kills it. True when no such
// process runs any more.
bool KillProcessByName(const QString &exePath);
