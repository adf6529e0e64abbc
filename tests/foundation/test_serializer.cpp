#include "TestRecords.h"
#include "foundation/RecordJson.h"
#include "foundation/USerializer.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList wireNames(const PropertyTable &table)
{
    QStringList names;
    for (const TPropInfo &p : table.wireOrder())
        names << p.nameText();
    return names;
}

TPropInfo named(const char *name)
{
    return publishedObject(name);
}

} // namespace

TEST(Serializer, WireOrderIsTheMaskedNameOrder)
{
    EXPECT_EQ(wireNames(TTestTicks().properties()),
              (QStringList{u"Digit"_s, u"DSymbol"_s, u"dUnit"_s, u"Pips"_s, u"Symbol"_s}));
    const PropertyTable prefixes({named("StopMPips"), named("dtStart"), named("Stop"),
                                  named("dtEnd"), named("dt"), named("Limit")});
    EXPECT_EQ(wireNames(prefixes), (QStringList{u"dt"_s, u"dtEnd"_s, u"dtStart"_s, u"Limit"_s,
                                                u"Stop"_s, u"StopMPips"_s}));
    // Digits sort before letters, "_" after them.
    const PropertyTable mixed(
        {named("TradeHostB"), named("TradeHost5B"), named("Trade_Port"), named("TradeHost")});
    EXPECT_EQ(wireNames(mixed),
              (QStringList{u"TradeHost"_s, u"TradeHost5B"_s, u"TradeHostB"_s, u"Trade_Port"_s}));
}

TEST(Serializer, EncodesEachKindAsTheFormatSays)
{
    TAllKinds r;
    r.aBool = true;
    const QByteArray bytes = r.encoded();
    // Wire order: aBool aByte aComp aCurrency aDate aDouble anExtended anInt anInt64
    //             aSingle aText aWide aWord
    ASSERT_EQ(bytes.size(), 4 + 1 + 8 + 8 + 8 + 8 + 10 + 4 + 8 + 4 + 4 + 4 + 2);
    EXPECT_EQ(bytes.left(5), QByteArray("\x01\x00\x00\x00\x00", 5));
    EXPECT_EQ(bytes.mid(bytes.size() - 10, 8), QByteArray(8, '\0')); // two empty texts
}

TEST(Serializer, RoundTripsEveryKind)
{
    TAllKinds r;
    r.aByte = 200;
    r.aWord = 65000;
    r.anInt = -123456;
    r.anInt64 = -(qint64(1) << 40);
    r.aBool = true;
    r.aSingle = 1.5f;
    r.aDouble = 1234.5678;
    r.anExtended = -3.141592653589793;
    r.aComp = 42.6;
    r.aCurrency = 12.34567;
    r.aDate = 46000.75;
    r.aText = u"黄金 XAU"_s;
    r.aWide = u"白银 \U0001F600"_s;
    const QByteArray bytes = r.encoded();

    TAllKinds back;
    qsizetype used = 0;
    ASSERT_TRUE(back.ReadObjectFromBuf(bytes.constData(), bytes.size(), used));
    EXPECT_EQ(used, bytes.size());
    EXPECT_EQ(back.aByte, 200);
    EXPECT_EQ(back.aWord, 65000);
    EXPECT_EQ(back.anInt, -123456);
    EXPECT_EQ(back.anInt64, r.anInt64);
    EXPECT_TRUE(back.aBool);
    EXPECT_EQ(back.aSingle, 1.5f);
    EXPECT_EQ(back.aDouble, r.aDouble);
    EXPECT_EQ(back.anExtended, r.anExtended);
    EXPECT_EQ(back.aComp, 43);          // rounded
    EXPECT_EQ(back.aCurrency, 12.3457); // four decimals
    EXPECT_EQ(back.aDate, r.aDate);
    EXPECT_EQ(back.aText, r.aText);
    EXPECT_EQ(back.aWide, r.aWide);
}

TEST(Serializer, ExtendedConversionKeepsDoubles)
{
    const double values[] = {
        0.0, 1.0, -2.5, 1e300, 4.9406564584124654e-324, 2.2250738585072014e-308, INFINITY};
    for (const double v : values) {
        unsigned char ext[10];
        doubleToExtended(v, ext);
        EXPECT_EQ(extendedToDouble(ext), v) << v;
    }
    unsigned char one[10];
    doubleToExtended(1.0, one);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(one), 10),
              QByteArray("\0\0\0\0\0\0\0\x80\xff\x3f", 10));
    unsigned char nan[10];
    doubleToExtended(NAN, nan);
    EXPECT_TRUE(std::isnan(extendedToDouble(nan)));
}

TEST(Serializer, TextLengths)
{
    // Negative length: empty text, four bytes consumed.
    TTestTicks r;
    QByteArray bytes = r.encoded();
    qToLittleEndian<qint32>(-5, bytes.data() + 4); // DSymbol follows Digit
    r.DSymbol = u"stale"_s;
    qsizetype used = 0;
    ASSERT_TRUE(r.ReadObjectFromBuf(bytes.constData(), bytes.size(), used));
    EXPECT_TRUE(r.DSymbol.isEmpty());
    EXPECT_EQ(used, bytes.size());

    // A length beyond the buffer fails before anything is allocated.
    qToLittleEndian<qint32>(0x7FFFFFFF, bytes.data() + 4);
    TSerializer serializer;
    EXPECT_FALSE(serializer.ReadObject(r, bytes.constData(), bytes.size(), used));
    EXPECT_EQ(serializer.errorString(), u"Stream read error: Invalid string length \"2147483647"_s);
}

TEST(Serializer, ZeroLengthBufferFails)
{
    TTestTicks r;
    qsizetype used = 7;
    EXPECT_FALSE(r.ReadObjectFromBuf("", 0, used));
    EXPECT_EQ(used, 0);
}

TEST(Serializer, WriteToBufHonoursMaxLength)
{
    TTestTicks r;
    r.Symbol = u"XAUUSD"_s;
    const qsizetype size = r.encoded().size();
    QByteArray buf(size, '\0');
    qsizetype used = 0;
    EXPECT_TRUE(r.WriteToBuf(buf.data(), size, used));
    EXPECT_EQ(used, size);
    EXPECT_FALSE(r.WriteToBuf(buf.data(), size - 1, used));
}

TEST(Serializer, AssignByNameAndExcept)
{
    TTestTicks a;
    a.Symbol = u"EURUSD"_s;
    a.Digit = 5;
    a.dUnit = 0.00001;
    TTestTicks b;
    ASSERT_TRUE(a.AssignTo(b));
    EXPECT_EQ(b.Symbol, u"EURUSD"_s);
    EXPECT_EQ(b.Digit, 5);

    TTestTicks c;
    c.Symbol = u"keep"_s;
    ASSERT_TRUE(c.AssignExcept(a, {u"SYMBOL"_s}));
    EXPECT_EQ(c.Symbol, u"keep"_s);
    EXPECT_EQ(c.dUnit, 0.00001);

    TAllKinds other;
    QString error;
    EXPECT_FALSE(assignProperties(a, other, {}, &error));
    EXPECT_EQ(error, u"Property Symbol does not exist"_s);
}

TEST(Serializer, IniReaderSetsEveryProperty)
{
    // Covered with the configuration files in test_config.cpp; here the argument checks.
    TTestTicks r;
    QString error;
    EXPECT_FALSE(TIniSerializer::ReadObject(QString(), r, u"S"_s, &error));
    EXPECT_EQ(error, u"FileName is null"_s);
    EXPECT_FALSE(TIniSerializer::ReadObject(u"x.ini"_s, r, QString(), &error));
    EXPECT_EQ(error, u"Section is null"_s);
}

TEST(Serializer, JsonUsesPropertyNames)
{
    TAllKinds r;
    r.aBool = true;
    r.anInt = 7;
    r.aText = u"金"_s;
    r.aDate = 25569.5;
    const QJsonObject json = recordToJson(r);
    EXPECT_EQ(json.value(u"aBool"_s).toBool(), true);
    EXPECT_EQ(json.value(u"anInt"_s).toInt(), 7);
    EXPECT_EQ(json.value(u"aText"_s).toString(), u"金"_s);
    EXPECT_EQ(json.value(u"aDate"_s).toString(), u"1970-01-01 12:00:00"_s);
    EXPECT_EQ(json.size(), 13);
}
