#include "launcher/USoftDistribution.h"

#include "foundation/USerializer.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

#define DIST_FIELD(Name) QVX_FIELD(TSoftDistribution, Name)

const PropertyTable &TSoftDistribution::properties() const
{
    static const PropertyTable table({
        DIST_FIELD(AdminUpdateFile),
        DIST_FIELD(ClientUpdateFile),
        DIST_FIELD(CompanyName),
        DIST_FIELD(CompHomepage),
        DIST_FIELD(CompShortName),
        DIST_FIELD(CustPayType),
        DIST_FIELD(CustPayUrl),
        DIST_FIELD(DataHost),
        DIST_FIELD(DataHost2),
        DIST_FIELD(DataPort),
        DIST_FIELD(DataPort2),
        DIST_FIELD(ImgCompTitleClassName),
        DIST_FIELD(ImgSoftTitleClassName),
        DIST_FIELD(ManageUpdateFile),
        DIST_FIELD(SoftHelpUrl),
        DIST_FIELD(SoftName),
        DIST_FIELD(SoftStatement),
        DIST_FIELD(TickHPort),
        DIST_FIELD(TickHPort2),
        DIST_FIELD(TickHPort3),
        DIST_FIELD(TickHPort4),
        DIST_FIELD(TickHPort5),
        DIST_FIELD(TickPort),
        DIST_FIELD(TickPort2),
        DIST_FIELD(TickPort3),
        DIST_FIELD(TickPort4),
        DIST_FIELD(TickPort5),
        DIST_FIELD(TradeHost),
        DIST_FIELD(TradeHostB),
        DIST_FIELD(TradeHost2),
        DIST_FIELD(TradeHost2B),
        DIST_FIELD(TradeHost3),
        DIST_FIELD(TradeHost3B),
        DIST_FIELD(TradeHost4),
        DIST_FIELD(TradeHost4B),
        DIST_FIELD(TradeHost5),
        DIST_FIELD(TradeHost5B),
        DIST_FIELD(TradeHostName),
        DIST_FIELD(TradeHostName2),
        DIST_FIELD(TradeHostName3),
        DIST_FIELD(TradeHostName4),
        DIST_FIELD(TradeHostName5),
        DIST_FIELD(TradePort),
        DIST_FIELD(TradePort2),
        DIST_FIELD(TradePort3),
        DIST_FIELD(TradePort4),
        DIST_FIELD(TradePort5),
        DIST_FIELD(UpdateHost),
        DIST_FIELD(UpdatePort),
        DIST_FIELD(UserRegType),
        DIST_FIELD(UserRegUrl),
    });
    return table;
}

TDistributionPicture::Format TDistributionPicture::formatFromClassName(const QString &className)
{
    if (className.compare(u"TGIFImage"_s, Qt::CaseInsensitive) == 0)
        return Format::Gif;
    if (className.compare(u"TJPEGImage"_s, Qt::CaseInsensitive) == 0)
        return Format::Jpeg;
    if (className.compare(u"TBitmap"_s, Qt::CaseInsensitive) == 0)
        return Format::Bitmap;
    return Format::None;
}

QString TDistributionPicture::classNameOf(Format format)
{
    switch (format) {
    case Format::Gif:
        return u"TGIFImage"_s;
    case Format::Jpeg:
        return u"TJPEGImage"_s;
    case Format::Bitmap:
        return u"TBitmap"_s;
    case Format::None:
        break;
    }
    return QString();
}

TDistributionPicture::Format TDistributionPicture::sniff(const QByteArray &data)
{
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return Format::Gif;
    if (data.startsWith("\xFF\xD8\xFF"))
        return Format::Jpeg;
    if (data.startsWith("BM"))
        return Format::Bitmap;
    return Format::None;
}

namespace {

// Reads one picture block: a 4-byte length, then that many bytes. A length past
// the end of the file is refused before anything is allocated.
bool readPicture(QFile &file, const QString &className, TDistributionPicture &picture,
                 QString &error)
{
    char lengthBytes[4];
    if (file.read(lengthBytes, 4) != 4) {
        error = u"The descriptor ends before its pictures"_s;
        return false;
    }
    const qint32 n = qFromLittleEndian<qint32>(lengthBytes);
    if (n <= 0)
        return true;
    if (n > file.size() - file.pos()) {
        error = u"A picture of the descriptor runs past the end of the file"_s;
        return false;
    }
    const QByteArray data = file.read(n);
    if (data.size() != n) {
        error = file.errorString();
        return false;
    }
    picture.format = TDistributionPicture::formatFromClassName(className);
    if (picture.format != TDistributionPicture::Format::None)
        picture.data = data;
    return true;
}

void writePicture(QIODevice &out, const TDistributionPicture &picture)
{
    char lengthBytes[4];
    qToLittleEndian<qint32>(qint32(picture.data.size()), lengthBytes);
    out.write(lengthBytes, 4);
    out.write(picture.data);
}

} // namespace

bool TSoftDistribution::Load(const QString &fileName)
{
    *this = TSoftDistribution();
    TSoftDistribution loaded;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = u"Cannot open %1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    const QByteArray head = file.read(MaxRecordSize);
    qsizetype used = 0;
    TSerializerObj serializer;
    if (!serializer.ReadObject(loaded, head.constData(), head.size(), used)) {
        m_error = file.size() > MaxRecordSize
                      ? u"The descriptor record is longer than %1 bytes"_s.arg(MaxRecordSize)
                      : u"The descriptor record is damaged: %1"_s.arg(serializer.errorString());
        return false;
    }
    file.seek(used);
    if (!readPicture(file, loaded.ImgSoftTitleClassName, loaded.SoftTitlePicture, m_error) ||
        !readPicture(file, loaded.ImgCompTitleClassName, loaded.CompanyTitlePicture, m_error))
        return false;
    *this = loaded;
    return true;
}

bool TSoftDistribution::Save(const QString &fileName, QString *error) const
{
    const QByteArray record = encoded();
    if (record.size() > MaxRecordSize) {
        if (error)
            *error = u"The descriptor record is longer than %1 bytes"_s.arg(MaxRecordSize);
        return false;
    }
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(record);
        writePicture(file, SoftTitlePicture);
        writePicture(file, CompanyTitlePicture);
        if (file.commit())
            return true;
    }
    if (error)
        *error = u"Cannot write %1: %2"_s.arg(fileName, file.errorString());
    return false;
}

QString TSoftDistribution::Statement() const
{
    QString text = SoftStatement;
    return text.replace(u"<CompShortName>"_s, CompShortName, Qt::CaseInsensitive);
}
