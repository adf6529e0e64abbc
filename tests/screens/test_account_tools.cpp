// The account tools' decisions: the password check order, the calculator's
// rounding and rate, the fund page's address.
#include "foundation/ToolsMisc.h"
#include "screens/AccountTools.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

TEST(PasswordCheckTest, ChecksOldThenNewInThatOrder)
{
    const QString stored = PasswordDigest(u"Secret1"_s).toLower(); // held without case
    struct Case
    {
        QString old, fresh, confirm;
        PasswordCheck expected;
    } cases[] = {
        {u"secret1"_s, u"abc"_s, u"abc"_s, PasswordCheck::Ok},       // digest upper-cases
        {u" SECRET1 "_s, u" new9 "_s, u"new9"_s, PasswordCheck::Ok}, // both trimmed
        {u"wrong"_s, u""_s, u"x"_s, PasswordCheck::WrongOld},        // old first
        {u"secret1"_s, u"   "_s, u""_s, PasswordCheck::Mismatch},    // empty new
        {u"secret1"_s, u"abc"_s, u"ABC"_s, PasswordCheck::Mismatch}, // exact compare
    };
    for (const Case &c : cases) {
        QString digest;
        EXPECT_EQ(CheckPasswordChange(stored, c.old, c.fresh, c.confirm, digest), c.expected)
            << c.old.toStdString() << "/" << c.fresh.toStdString();
        if (c.expected == PasswordCheck::Ok)
            EXPECT_EQ(digest, PasswordDigest(c.fresh.trimmed()));
        else
            EXPECT_TRUE(digest.isEmpty());
    }
}

TEST(CalcCFDTest, RoundsHalvesToEvenAtThreeDecimals)
{
    const std::pair<double, double> cases[] = {{0.0125, 0.012}, {0.0135, 0.014},   {2.0005, 2.0},
                                               {2.0015, 2.002}, {-0.0125, -0.012}, {1.23449, 1.234},
                                               {1.2346, 1.235}, {0.0, 0.0}};
    for (const auto &[in, out] : cases)
        EXPECT_DOUBLE_EQ(RoundHalfEven3(in), out) << in;
}

TEST(CalcCFDTest, RowsConvertAndRateZeroGivesZero)
{
    EXPECT_DOUBLE_EQ(CalcCFDRow(1, 6.17, 1900), 11723.0);
    EXPECT_DOUBLE_EQ(CalcCFDRow(2, 6.17, 11723), 1900.0);
    EXPECT_DOUBLE_EQ(CalcCFDRow(3, 6.17, 1900), RoundHalfEven3(6.17 * 1900 * 1000 / 31.103));
    EXPECT_DOUBLE_EQ(CalcCFDRow(3, 6.17, 1900), 376908.98);
    // Row 4 undoes row 3 to the shown three decimals.
    EXPECT_DOUBLE_EQ(CalcCFDRow(4, 6.17, CalcCFDRow(3, 6.17, 1900)), 1900.0);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(CalcCFDRow(row, 0, 1900), 0.0) << row;
}

TEST(CalcCFDTest, RateMustBeAFiniteNumberNotBelowZero)
{
    double rate = -1;
    EXPECT_TRUE(ParseExchangeRate(u" 6.17 "_s, rate));
    EXPECT_DOUBLE_EQ(rate, 6.17);
    for (const QString &bad : {u""_s, u"abc"_s, u"NaN"_s, u"inf"_s, u"-1"_s, u"6,17"_s}) {
        rate = 7;
        EXPECT_FALSE(ParseExchangeRate(bad, rate)) << bad.toStdString();
        EXPECT_EQ(rate, 7.0);
    }
}

TEST(CustPayAddressTest, ReplacesPercentSLiterallyWithTheUpperCasedId)
{
    const struct
    {
        QString pattern, id, expected;
    } cases[] = {
        {u"https://pay.example.com/in?id=%s"_s, u"ab01"_s, u"https://pay.example.com/in?id=AB01"_s},
        {u"https://pay.example.com/"_s, u"ab01"_s, u"https://pay.example.com/"_s},
        {u"https://x.example/%d%s/%s"_s, u"ab01"_s, u"https://x.example/%dAB01/AB01"_s},
        {u"https://x.example/?a=%s"_s, u"a&b c"_s, u"https://x.example/?a=A%26B%20C"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustPayAddress(c.pattern, c.id), c.expected) << c.pattern.toStdString();
}
