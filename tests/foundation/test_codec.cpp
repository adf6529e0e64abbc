#include "foundation/TextCodec.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TextCodec, RoundTripsChineseAndAscii)
{
    const QString text = u"金银 Gold 交易 123"_s;
    const QByteArray bytes = toCp936(text);
    EXPECT_EQ(bytes, QByteArray("\xbd\xf0\xd2\xf8 Gold \xbd\xbb\xd2\xd7 123"));
    EXPECT_EQ(fromCp936(bytes), text);
}

TEST(TextCodec, TrailByteBackslashStaysPartOfItsCharacter)
{
    // 0xB1 0x5C is one character whose second byte looks like a backslash.
    EXPECT_EQ(fromCp936("\xb1\x5c"), u"盶"_s);
    EXPECT_EQ(toCp936(u"盶"_s), QByteArray("\xb1\x5c"));
}

TEST(TextCodec, BadBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(fromCp936("a\xff"
                        "b"),
              u"a\uFFFDb"_s);
    EXPECT_EQ(fromCp936("ab\xb1"), u"ab\uFFFD"_s); // cut short at the end
}

TEST(TextCodec, UnencodableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(toCp936(u"a\u0E01b"_s), QByteArray("a?b")); // Thai has no code here
}
