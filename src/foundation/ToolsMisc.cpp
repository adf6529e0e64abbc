#include "foundation/ToolsMisc.h"

#include "foundation/IniFile.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsText.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <zlib.h>

namespace {

constexpr int SizePrefix = 4;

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
    QByteArray out(qsizetype(stated), Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(data.data() + SizePrefix);
    zs.avail_in = uInt(data.size() - SizePrefix);
    // One spare byte, so a stream that inflates to more than it stated is caught.
    char spare = 0;
    zs.next_out = reinterpret_cast<Bytef *>(stated > 0 ? out.data() : &spare);
    zs.avail_out = stated > 0 ? uInt(stated) : 1;
    int rc = inflate(&zs, Z_FINISH);
    if (rc == Z_BUF_ERROR && zs.avail_out == 0 && stated > 0) {
        zs.next_out = reinterpret_cast<Bytef *>(&spare);
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
    }
    const bool exact = rc == Z_STREAM_END && zs.total_out == stated;
    inflateEnd(&zs);
    if (!exact)
        return false;
    data = std::move(out);
    return true;
}

bool IniReadBool(const QString &fileName, const QString &section, const QString &key,
                 bool defaultValue)
{
    return IniFile(fileName).readBool(section, key, defaultValue);
}
