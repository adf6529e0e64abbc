#include "foundation/ToolsMisc.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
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

TEST(Compression, LargeStreamsInflateInSteps)
{
    QByteArray big(3 * 1024 * 1024 + 7, 'x'); // packs at about 1000:1
    big[12345] = 'y';
    QByteArray data = big;
    CompressStream(data, 3);
    ASSERT_LT(data.size(), 10000);
    ASSERT_TRUE(DecompressStream(data));
    EXPECT_EQ(data, big);
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Runs in the death test's child: caps its address space at 32 MiB above what it
// uses, then decompresses frame. Exit code 0 when that failed cleanly.
[[noreturn]] void decompressWithLittleRoom(QByteArray frame)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        std::_Exit(3);
    const rlim_t used =
        statm.readAll().split(' ').value(0).toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
    const rlim_t room = used + 32 * 1024 * 1024;
    const rlimit cap{room, room};
    setrlimit(RLIMIT_AS, &cap);
    std::_Exit(DecompressStream(frame) ? 1 : 0);
}

} // namespace

// A 12-byte frame that states 64 MiB must not make the peer reserve 64 MiB.
TEST(CompressionDeathTest, ShortFrameStatingALargeSizeAllocatesLittle)
{
    QByteArray frame = QByteArray::fromHex("00000004"
                                           "789c030000000001");
    qToLittleEndian<quint32>(quint32(MaxInflatedSize), frame.data());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(decompressWithLittleRoom(frame), testing::ExitedWithCode(0), "");
}
#endif
