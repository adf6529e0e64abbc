#pragma once

#include <QJsonObject>
#include <QString>

// The ports a qvxserver started with --ports-file writes once it listens; waits
// up to 10 s for the file; empty when it never came.
QJsonObject ReadPortsFile(const QString &path);
