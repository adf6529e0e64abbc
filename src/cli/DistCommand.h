#pragma once

#include <QStringList>

class QTextStream;

// qvxcli dist write --from FILE.ini --out FILE.dst [--soft-title PICTURE]
//                   [--company-title PICTURE]
// qvxcli dist read FILE.dst
// qvxcli dist make-list --dir DIR [--source-path P] --out LIST
// qvxcli dist keygen --out KEY                 (KEY private PEM, KEY.pub base64)
// qvxcli dist sign --key KEY --list LIST       (writes LIST.sig)
// qvxcli dist launcher-settings --out qvxtum.ini [--user U] [--public-key KEY.pub]
//                               [--password-stdin]
// Returns the exit code: 0 done, 2 bad input (one line on err).
int runDistCommand(const QStringList &args, QTextStream &out, QTextStream &err);
