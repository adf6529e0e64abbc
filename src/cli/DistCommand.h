#pragma once

#include <QStringList>

class QTextStream;

// qvxcli dist write --from FILE.ini --out FILE.dst [--soft-title PICTURE]
//                   [--company-title PICTURE]
// qvxcli dist read FILE.dst
// Returns the exit code: 0 done, 2 bad input (one line on err).
int runDistCommand(const QStringList &args, QTextStream &out, QTextStream &err);
