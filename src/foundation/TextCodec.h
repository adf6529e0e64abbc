#pragma once

#include <QByteArray>
#include <QString>

// The one conversion between in-memory text and the 8-bit text of files and the
// wire (code page 936). Bytes that do not decode become U+FFFD; characters that
// code page 936 cannot hold become "?". Safe to call from any thread.
QByteArray toCp936(QStringView text);
QString fromCp936(QByteArrayView bytes);

// For files of ours that should stay code page 936 where they can: code page 936
// when it holds all of text, else UTF-8 after a byte order mark. The reader takes
// both, so the text comes back whole.
QByteArray toCp936OrUtf8(QStringView text);
QString fromCp936OrUtf8(QByteArrayView bytes);
