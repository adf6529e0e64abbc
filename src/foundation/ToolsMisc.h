#pragma once

#include <QByteArray>
#include <QString>

// The password digest, payload compression and reading one INI flag.
QString PasswordDigest(const QString &password);
// Replaces data by its 4-byte little-endian size and a zlib stream. Level 0 stored,
// 1 fastest, 2 default, 3 best. Returns new size / old size, -1 for empty data.
double CompressStream(QByteArray &data, int level);
// Reverses CompressStream. Refuses a stated size above MaxInflatedSize and any
// stream that does not inflate to exactly the stated size; data is then unchanged.
bool DecompressStream(QByteArray &data);
inline constexpr qint64 MaxInflatedSize = 64 * 1024 * 1024;
bool IniReadBool(const QString &fileName, const QString &section, const QString &key,
                 bool defaultValue);
