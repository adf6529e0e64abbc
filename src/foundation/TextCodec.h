#pragma once

#include <QByteArray>
#include <QString>

// The one conversion between in-memory text and the 8-bit text of files and the
// wire (code page 936). Bytes that do not decode become U+FFFD; characters that
// code page 936 cannot hold become "?". Safe to call from any thread.
QByteArray toCp936(QStringView text);
QString fromCp936(QByteArrayView bytes);
