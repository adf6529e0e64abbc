#include "foundation/ToolsMisc.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray sample()
{
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data += QByteArray::number(i % 97) + ',';
    return data;
}

} // namespace

TEST(Compression, RoundTripsAtEveryLevel)
{
    for (int level = 0; level <= 3; ++level) {
        QByteArray data = sample();
        const double ratio = CompressStream(data, level);
        EXPECT_EQ(qFromLittleEndian<quint32>(data.constData()), quint32(sample().size()));
        EXPECT_GT(ratio, 0);
        if (level > 0) {
            EXPECT_LT(ratio, 1);
        }
        ASSERT_TRUE(DecompressStream(data)) << level;
        EXPECT_EQ(data, sample());
    }
}

TEST(Compression, EmptyStaysEmpty)
{
    QByteArray empty;
    EXPECT_EQ(CompressStream(empty, 2), -1);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(DecompressStream(empty));
}

TEST(Compression, RefusesWrongStatedSizesAndBadStreams)
{
    QByteArray good = sample();
    CompressStream(good, 2);

    auto withStatedSize = [&](quint32 size) {
        QByteArray copy = good;
        qToLittleEndian<quint32>(size, copy.data());
        return copy;
    };
    const QByteArray cases[] = {
        withStatedSize(quint32(sample().size()) - 1), // inflates to more than stated
        withStatedSize(quint32(sample().size()) + 1), // inflates to less than stated
        withStatedSize(quint32(MaxInflatedSize) + 1), // above the bound
        withStatedSize(0xFFFFFFFF),
        good.left(good.size() - 5), // cut short
        QByteArray("\x10\x00\x00\x00garbage!", 12),
        QByteArray("\x01\x02", 2),
    };
    for (const QByteArray &bad : cases) {
        QByteArray data = bad;
        EXPECT_FALSE(DecompressStream(data));
        EXPECT_EQ(data, bad); // untouched on failure
    }
}
