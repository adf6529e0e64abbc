#include "foundation/TextCodec.h"
#include "launcher/USoftDistribution.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The file order of the descriptor's fields.
const QStringList FileOrder = {
    u"AdminUpdateFile"_s,
    u"ClientUpdateFile"_s,
    u"CompanyName"_s,
    u"CompHomepage"_s,
    u"CompShortName"_s,
    u"CustPayType"_s,
    u"CustPayUrl"_s,
    u"DataHost"_s,
    u"DataHost2"_s,
    u"DataPort"_s,
    u"DataPort2"_s,
    u"ImgCompTitleClassName"_s,
    u"ImgSoftTitleClassName"_s,
    u"ManageUpdateFile"_s,
    u"SoftHelpUrl"_s,
    u"SoftName"_s,
    u"SoftStatement"_s,
    u"TickHPort"_s,
    u"TickHPort2"_s,
    u"TickHPort3"_s,
    u"TickHPort4"_s,
    u"TickHPort5"_s,
    u"TickPort"_s,
    u"TickPort2"_s,
    u"TickPort3"_s,
    u"TickPort4"_s,
    u"TickPort5"_s,
    u"TradeHost"_s,
    u"TradeHost2"_s,
    u"TradeHost2B"_s,
    u"TradeHost3"_s,
    u"TradeHost3B"_s,
    u"TradeHost4"_s,
    u"TradeHost4B"_s,
    u"TradeHost5"_s,
    u"TradeHost5B"_s,
    u"TradeHostB"_s,
    u"TradeHostName"_s,
    u"TradeHostName2"_s,
    u"TradeHostName3"_s,
    u"TradeHostName4"_s,
    u"TradeHostName5"_s,
    u"TradePort"_s,
    u"TradePort2"_s,
    u"TradePort3"_s,
    u"TradePort4"_s,
    u"TradePort5"_s,
    u"UpdateHost"_s,
    u"UpdatePort"_s,
    u"UserRegType"_s,
    u"UserRegUrl"_s,
};

// Every text holds its own name, every integer its position in the file.
TSoftDistribution labelled()
{
    TSoftDistribution dist;
    for (const TPropInfo &p : dist.properties().declared()) {
        if (p.valueClass() == PropValueClass::Text)
            p.setText(dist, p.nameText());
        else
            p.setOrd(dist, FileOrder.indexOf(p.nameText()));
    }
    return dist;
}

QByteArray pictureBlock(const QByteArray &data)
{
    QByteArray block(4, '\0');
    qToLittleEndian<qint32>(qint32(data.size()), block.data());
    return block + data;
}

} // namespace

TEST(Distribution, FieldsAreInFileOrderByteForByte)
{
    ASSERT_EQ(TSoftDistribution().properties().wireOrder().size(), 51u);
    QByteArray expected;
    for (const QString &name : FileOrder) {
        const TPropInfo *p = TSoftDistribution().properties().find(name);
        ASSERT_NE(p, nullptr) << name.toStdString();
        char four[4];
        if (p->valueClass() == PropValueClass::Text) {
            qToLittleEndian<qint32>(qint32(name.size()), four);
            expected += QByteArray(four, 4) + name.toLatin1();
        } else {
            qToLittleEndian<qint32>(qint32(FileOrder.indexOf(name)), four);
            expected += QByteArray(four, 4);
        }
    }
    EXPECT_EQ(labelled().encoded(), expected);
}

TEST(Distribution, SaveAndLoadRoundTripWithPicturesAndChinese)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Distribution.dst"_s);
    TSoftDistribution dist = labelled();
    dist.SoftName = u"金银交易终端"_s;
    dist.ImgSoftTitleClassName = u"tgifimage"_s; // any case selects GIF
    dist.SoftTitlePicture = {TDistributionPicture::Format::Gif, QByteArray("GIF89a-data")};
    dist.ImgCompTitleClassName = u"TJPEGImage"_s;
    dist.CompanyTitlePicture = {TDistributionPicture::Format::Jpeg, QByteArray("\xff\xd8\xff-jpg")};
    ASSERT_TRUE(dist.Save(path));

    TSoftDistribution back;
    ASSERT_TRUE(back.Load(path)) << back.errorString().toStdString();
    EXPECT_EQ(back.encoded(), dist.encoded());
    EXPECT_EQ(back.SoftName, u"金银交易终端"_s);
    EXPECT_EQ(back.SoftTitlePicture.format, TDistributionPicture::Format::Gif);
    EXPECT_EQ(back.SoftTitlePicture.data, QByteArray("GIF89a-data"));
    EXPECT_EQ(back.CompanyTitlePicture.format, TDistributionPicture::Format::Jpeg);

    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains(toCp936(u"金银交易终端"_s)));
}

TEST(Distribution, ZeroPicturesAndUnknownClassNames)
{
    QTemporaryDir dir;
    TSoftDistribution dist;
    dist.ImgSoftTitleClassName = u"TPngImage"_s;
    const QString path = dir.filePath(u"d.dst"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dist.encoded() + pictureBlock("skipped") + pictureBlock({}));
    file.close();

    TSoftDistribution back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_TRUE(back.SoftTitlePicture.isEmpty()); // unknown format: bytes skipped
    EXPECT_TRUE(back.CompanyTitlePicture.isEmpty());
}

TEST(Distribution, StatementPlaceholder)
{
    TSoftDistribution dist;
    dist.CompShortName = u"Aurum"_s;
    dist.SoftStatement = u"<compshortname> owns this; <CompShortName> serves you."_s;
    EXPECT_EQ(dist.Statement(), u"Aurum owns this; Aurum serves you."_s);
}

TEST(Distribution, BadFilesAreRefusedAndLeaveItEmpty)
{
    QTemporaryDir dir;
    TSoftDistribution good;
    good.SoftName = u"name"_s;
    const QByteArray record = good.encoded();

    QByteArray hugePicture = record + QByteArray("\x00\x00\x00\x7f", 4) + "tiny";
    QByteArray longRecord = good.encoded();
    qToLittleEndian<qint32>(9000, longRecord.data()); // first text claims 9000 bytes
    longRecord += QByteArray(9100, 'x');
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut record", record.left(record.size() / 2)},
        {"no picture lengths", record},
        {"picture beyond the end", hugePicture},
        {"record over 8192 bytes", longRecord},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        TSoftDistribution dist;
        dist.SoftName = u"before"_s;
        EXPECT_FALSE(dist.Load(path)) << c.name;
        EXPECT_FALSE(dist.errorString().isEmpty());
        EXPECT_TRUE(dist.SoftName.isEmpty()) << c.name;
    }
    TSoftDistribution missing;
    EXPECT_FALSE(missing.Load(dir.filePath(u"absent.dst"_s)));
}
