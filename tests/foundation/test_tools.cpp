#include "foundation/CheckedInt.h"
#include "foundation/Platform.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsPaths.h"
#include "foundation/ToolsText.h"
#include "foundation/ToolsTime.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Paths, NormalizeAndJoin)
{
    EXPECT_EQ(NormalizePath(u"a\\b//c"_s), u"a/b/c"_s);
    EXPECT_EQ(NormalizePath(u"a///b"_s), u"a//b"_s); // one pass, as JoinPath expects
    EXPECT_EQ(JoinPath({u"dir/"_s, u"file.ini"_s}), u"dir/file.ini"_s);
    EXPECT_EQ(JoinPath({u"/opt/qvx\\"_s, u"\\lang"_s, u"x.lng"_s}), u"/opt/qvx/lang/x.lng"_s);
    EXPECT_EQ(ExcludeTrailingSlash(u"dir/"_s), u"dir"_s);
    EXPECT_EQ(ExcludeTrailingSlash(QString()), QString());
    EXPECT_EQ(ExcludeTrailingSlash(u"dir/盶"_s), u"dir/盶"_s);
    EXPECT_EQ(NormalizePath(u"dir\\盶"_s), u"dir/盶"_s);
}

TEST(Paths, AppDirIsTheExecutablesFolder)
{
    EXPECT_TRUE(ExeFileName().startsWith(AppDir() + u'/'));
    EXPECT_FALSE(AppDir().endsWith(u'/'));
}

TEST(Text, TakeFunctions)
{
    QString text = u" a , b , c "_s;
    EXPECT_EQ(TakeToken(text, u','), u"a"_s);
    EXPECT_EQ(text, u"b , c"_s);
    QString single = u" only "_s;
    EXPECT_EQ(TakeToken(single, u','), u"only"_s);
    EXPECT_TRUE(single.isEmpty());

    QString html = u"x<b> bold </b> tail"_s;
    EXPECT_EQ(TakeBetween(html, u"<b>"_s, u"</b>"_s), u"bold"_s);
    EXPECT_EQ(html, u"tail"_s);

    QString pair = u"key := value"_s;
    EXPECT_EQ(TakeUntil(pair, u":="_s), u"key"_s);
    EXPECT_EQ(pair, u"value"_s);
    // Without the separator the rest loses (separator length - 1) characters.
    QString missing = u"abc"_s;
    EXPECT_EQ(TakeUntil(missing, u":="_s), QString());
    EXPECT_EQ(missing, u"bc"_s);
    QString missing1 = u"abc"_s;
    EXPECT_EQ(TakeUntil(missing1, u":"_s), QString());
    EXPECT_EQ(missing1, u"abc"_s);
}

TEST(Text, SplitText)
{
    QStringList list{u"old"_s};
    SplitText(u"a,,b,"_s, u","_s, list, false);
    EXPECT_EQ(list, (QStringList{u"a"_s, u"b"_s}));
    SplitText(u"a,,b,c"_s, u","_s, list, true);
    EXPECT_EQ(list, (QStringList{u"a"_s, QString(), u"b"_s, u"c"_s}));
}

TEST(Text, IdAndPhoneNumbers)
{
    EXPECT_TRUE(IsIdNumber(u"11010519491231002X"_s));
    EXPECT_TRUE(IsIdNumber(u"11010519491231002x"_s));
    EXPECT_FALSE(IsIdNumber(u"11010519491231002Y"_s));
    EXPECT_FALSE(IsIdNumber(u"11010519491231002z"_s));
    EXPECT_FALSE(IsIdNumber(u"1101051949123100"_s));
    EXPECT_TRUE(IsPhoneNumber(u"010-1234"_s));
    EXPECT_FALSE(IsPhoneNumber(u"123456"_s));
    EXPECT_FALSE(IsPhoneNumber(u"010 12345"_s));
}

TEST(Numbers, FormatAmountAndPrice)
{
    struct Case
    {
        int decimals;
        double value;
        const char16_t *amount;
        const char16_t *price;
    };
    const Case cases[] = {
        {2, 1234567.891, u"1,234,567.89", u"1234567.89"},
        {0, 1234.5, u"1,235", u"1235"},
        {2, 2.675, u"2.68", u"2.68"}, // the decimal the user sees, rounded half up
        {2, -1234.5, u"-1,234.50", u"-1234.50"},
        {4, 0.00005, u"0.0001", u"0.0001"},
        {2, -0.001, u"0.00", u"0.00"},
        {9, 1.5, u"1.5000000", u"1.5000000"}, // at most 7 decimals
        {3, 999.9996, u"1,000.000", u"1000.000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatAmount(c.decimals, false, QString(), c.value), QString::fromUtf16(c.amount))
            << c.value;
        EXPECT_EQ(FormatPrice(c.decimals, false, QString(), c.value), QString::fromUtf16(c.price))
            << c.value;
    }
    EXPECT_EQ(FormatAmount(2, true, u"$"_s, 0), QString());
    EXPECT_EQ(FormatAmount(2, false, u"$"_s, 0), u"$0.00"_s);
    EXPECT_EQ(FormatPrice(0, true, QString(), 0), QString());
}

TEST(Numbers, UnitsAndComparisons)
{
    EXPECT_EQ(DigitsOfUnit(0.001), 3);
    EXPECT_EQ(DigitsOfUnit(1), 0);
    EXPECT_EQ(DigitsOfUnit(0.00001), 4);
    EXPECT_EQ(DigitsOfUnit(0.1), 1);
    EXPECT_EQ(DigitsOfUnit(0.01), 2);
    EXPECT_TRUE(SameValue6(1.2345671, 1.2345679));
    EXPECT_FALSE(SameValue6(1.234567, 1.234568));
    EXPECT_EQ(CompareValue4(0.00025, 0.0002), 0); // 2.5 ties to even: 2
    EXPECT_EQ(CompareValue4(0.00035, 0.0004), 0); // 3.5 ties to even: 4
    EXPECT_EQ(CompareValue4(0.00025, 0.0003), -1);
    EXPECT_EQ(CompareValue4(1.0, 1.0001), -1);
    EXPECT_EQ(CompareValue4(2.0, 1.0), 1);
}

TEST(Numbers, DoublesFromOutsideBecomeIntegersSafely)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr qint32 max32 = std::numeric_limits<qint32>::max();
    constexpr qint64 max64 = std::numeric_limits<qint64>::max();
    EXPECT_EQ(checkedInt<qint32>(nan, -7), -7);
    EXPECT_EQ(checkedInt<qint32>(inf, -7), -7);
    EXPECT_EQ(checkedInt<qint32>(-inf), 0);
    EXPECT_EQ(checkedInt<qint32>(1e300), max32);
    EXPECT_EQ(checkedInt<qint32>(-1e300), -max32 - 1);
    EXPECT_EQ(checkedInt<qint32>(2147483646.9), 2147483646);
    EXPECT_EQ(checkedInt<qint32>(-2.9), -2);
    EXPECT_EQ(checkedInt<qint64>(9.3e18), max64);
    EXPECT_EQ(checkedInt<qint64>(-9.3e18), -max64 - 1);
    EXPECT_EQ(checkedInt<quint32>(-5.0), 0u);

    // Before, NaN and -1e300 both became the same integer and compared equal.
    EXPECT_FALSE(SameValue6(nan, -1e300));
    EXPECT_FALSE(SameValue6(1.5, nan));
    EXPECT_TRUE(SameValue6(nan, nan));
    EXPECT_TRUE(SameValue6(inf, inf));
    EXPECT_FALSE(SameValue6(inf, -inf));
    EXPECT_EQ(CompareValue4(1e300, 1.0), 1);
    EXPECT_EQ(CompareValue4(-1e300, 1.0), -1);
}

TEST(Numbers, QuantityLists)
{
    QStringList list;
    FillIntList({1, 2, 5, 10, 20}, list, 5);
    EXPECT_EQ(list, (QStringList{u"1"_s, u"2"_s, u"5"_s}));
    FillIntList({1, 2, 5}, list, 0);
    EXPECT_EQ(list.size(), 3);

    FillTextList(u"1,2,5,10"_s, u","_s, list, 0, false);
    EXPECT_EQ(list, (QStringList{u"1"_s, u"2"_s, u"5"_s, u"10"_s}));
    FillTextList(u"1,2,5,10"_s, u","_s, list, 3, false);
    EXPECT_EQ(list, (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    FillTextList(u"1,2,5,10"_s, u","_s, list, 5, false);
    EXPECT_EQ(list, (QStringList{u"1"_s, u"2"_s, u"5"_s}));

    FillScaledList({1, 5, 100}, list, 0.01, 0);
    EXPECT_EQ(list, (QStringList{u"0.01"_s, u"0.05"_s, u"1.0"_s}));
    FillScaledTextList(u"1,50,1000"_s, u","_s, list, 0.1, 0, false);
    EXPECT_EQ(list, (QStringList{u"0.1"_s, u"5.0"_s, u"100"_s}));

    EXPECT_EQ(IndexOfListValue({}, 1), -1);
    EXPECT_EQ(IndexOfListValue({u"1"_s, u"2.5"_s}, 2.5), 1);
    EXPECT_EQ(IndexOfListValue({u"1"_s, u"2.5"_s}, 7), 0);
}

TEST(Time, UnixConversionsAndTexts)
{
    EXPECT_DOUBLE_EQ(UnixToDateTime(0), 25569);
    EXPECT_EQ(DateTimeText(UnixToDateTime(86400 + 3661)), u"1970-01-02 01:01:01"_s);
    EXPECT_EQ(UnixTimeText(3661), u"01:01:01"_s);
    const struct
    {
        qint64 secs;
        const char16_t *text;
    } times[] = {{0, u"00:00:00"},
                 {86399, u"23:59:59"},
                 {1735734896, u"12:34:56"},
                 {-1, u"23:59:59"},
                 {qint64(1e9) * 86400 + 1, u""}};
    for (const auto &t : times)
        EXPECT_EQ(UnixTimeText(t.secs), QString::fromUtf16(t.text)) << t.secs;
    // The same time of day as the full date and time text gives.
    for (qint64 secs = 1700000000; secs < 1700000000 + 3 * 86400; secs += 997)
        EXPECT_EQ(UnixTimeText(secs), DateTimeText(UnixToDateTime(secs)).right(8)) << secs;
    EXPECT_EQ(DateTimeText(0), QString());
    EXPECT_DOUBLE_EQ(ShiftZone(8, 0, 1.5), 1.5 - 8.0 / 24);
    const qint64 now = UnixNow();
    const qint64 expected = QDateTime::currentDateTime().toSecsSinceEpoch() +
                            QDateTime::currentDateTime().offsetFromUtc();
    EXPECT_LE(std::abs(now - expected), 2);
}

TEST(Time, QtConversionRoundTrips)
{
    const QDateTime dt(QDate(2026, 12, 15), QTime(13, 45, 30, 250));
    const double t = dateTimeFromQt(dt);
    EXPECT_EQ(qtFromDateTime(t), dt);
    EXPECT_EQ(qtFromDateTime(1.25), QDateTime(QDate(1899, 12, 31), QTime(6, 0)));
    EXPECT_EQ(qtFromDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

TEST(Time, DatesThatAreNoDatesPrintNothing)
{
    for (const double t : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
        EXPECT_FALSE(qtFromDateTime(t).isValid()) << t;
        EXPECT_EQ(DateTimeText(t), QString()) << t;
        EXPECT_EQ(FormatDateTimeSep(u"yyyy/mm/dd"_s, u'-', t), QString()) << t;
    }
}

TEST(Time, FormatWithDateSeparator)
{
    const double t = dateTimeFromQt(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
    EXPECT_EQ(FormatDateTimeSep(u"yyyy/mm/dd hh:nn:ss"_s, u'-', t), u"2026-03-07 09:05:04"_s);
    EXPECT_EQ(FormatDateTimeSep(u"yy/m/d h:mm"_s, u'.', t), u"26.3.7 9:05"_s);
    EXPECT_EQ(FormatDateTimeSep(u"yyyy/mm/dd"_s, u'/', 0), QString());
    EXPECT_EQ(FormatDateTimeSep(u"yyyy/mm/dd"_s, u'/', 0.5), u"12:00:00"_s);
    EXPECT_EQ(FormatDateTimeSepShort(u"yyyy/mm/dd"_s, u'/', 0.5), u"12:00"_s);
    EXPECT_EQ(UnixFormatSep(0, u"yyyy/mm/dd"_s, u'-'), u"1970-01-01"_s);
}

TEST(Digest, PasswordDigest)
{
    // md5("SECRET") = 44c7be48226ebad5dca8216674cad62b
    EXPECT_EQ(PasswordDigest(u"SECRET"_s), u"44c7be48226ebad5"_s);
    EXPECT_EQ(PasswordDigest(u"  secret\t"_s), PasswordDigest(u"SECRET"_s));
    EXPECT_EQ(PasswordDigest(QString()).size(), 16);
}
