#include "foundation/ToolsMisc.h"

#include "foundation/IniFile.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsText.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>
#include <zlib.h>

namespace {

constexpr int SizePrefix = 4;
constexpr qsizetype FirstInflateStep = 64 * 1024;

int zlibLevel(int level)
{
    switch (level) {
    case 0:
        return Z_NO_COMPRESSION;
    case 1:
        return Z_BEST_SPEED;
    case 3:
        return Z_BEST_COMPRESSION;
    default:
        return Z_DEFAULT_COMPRESSION;
    }
}

} // namespace

QString PasswordDigest(const QString &password)
{
    QString text = TrimText(password);
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 0x20);
    const QByteArray md5 = QCryptographicHash::hash(toCp936(text), QCryptographicHash::Md5);
    return QString::fromLatin1(md5.toHex().left(16));
}

double CompressStream(QByteArray &data, int level)
{
    if (data.isEmpty())
        return -1;
    const auto n = uLong(data.size());
    QByteArray out(SizePrefix + qsizetype(compressBound(n)), Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(n), out.data());
    uLongf packed = uLongf(out.size() - SizePrefix);
    if (compress2(reinterpret_cast<Bytef *>(out.data() + SizePrefix), &packed,
                  reinterpret_cast<const Bytef *>(data.constData()), n, zlibLevel(level)) != Z_OK)
        return -1;
    out.resize(SizePrefix + qsizetype(packed));
    data = std::move(out);
    return double(data.size()) / double(n);
}

bool DecompressStream(QByteArray &data)
{
    if (data.isEmpty())
        return true;
    if (data.size() < SizePrefix)
        return false;
    const quint32 stated = qFromLittleEndian<quint32>(data.constData());
    if (stated > MaxInflatedSize)
        return false;
    // The buffer grows with what actually inflates, so a short frame that states a
    // large size costs no large allocation. One byte beyond the stated size
    // catches a stream that inflates to more than it stated.
    const qsizetype limit = qsizetype(stated) + 1;
    const qsizetype packed = data.size() - SizePrefix;
    QByteArray out(std::min(limit, std::max(FirstInflateStep, packed * 4)), Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(data.data() + SizePrefix);
    zs.avail_in = uInt(packed);
    int rc = Z_OK;
    for (;;) {
        const auto done = qsizetype(zs.total_out);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + done);
        zs.avail_out = uInt(out.size() - done);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Stop at the end, at damage, when the input ran out, or past the stated size.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || zs.avail_out != 0 || out.size() == limit)
            break;
        out.resize(std::min(limit, out.size() * 2));
    }
    const bool exact = rc == Z_STREAM_END && zs.total_out == stated;
    inflateEnd(&zs);
    if (!exact)
        return false;
    out.resize(qsizetype(stated));
    data = std::move(out);
    return true;
}

bool IniReadBool(const QString &fileName, const QString &section, const QString &key,
                 bool defaultValue)
{
    return IniFile(fileName).readBool(section, key, defaultValue);
}
