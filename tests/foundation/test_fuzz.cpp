// Decoders fed truncated, random and oversized input must fail cleanly.
#include "TestRecords.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsMisc.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

TEST(Fuzz, RecordAndCollectionDecodersSurviveRandomBytes)
{
    QRandomGenerator random(20261215);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(qsizetype(random.bounded(200)), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        TAllKinds record;
        qsizetype used = 0;
        if (record.ReadObjectFromBuf(bytes.constData(), bytes.size(), used)) {
            EXPECT_LE(used, bytes.size());
        }
        TTestTicksList list;
        list.ReadFromBuf(bytes.constData(), bytes.size(), false, false);
        list.loadRecords(bytes);
        fromCp936(bytes);
        QByteArray packed = bytes;
        DecompressStream(packed);
    }
}

TEST(Fuzz, EveryTruncationOfAValidBufferFails)
{
    TAllKinds r;
    r.aText = QStringLiteral("一二三");
    r.aWide = QStringLiteral("wide");
    const QByteArray bytes = r.encoded();
    for (qsizetype n = 1; n < bytes.size(); ++n) {
        TAllKinds back;
        qsizetype used = 0;
        EXPECT_FALSE(back.ReadObjectFromBuf(bytes.constData(), n, used)) << n;
    }
}

TEST(Fuzz, OversizedStatedLengthsAreRefused)
{
    TAllKinds r;
    QByteArray bytes = r.encoded();
    // aWide's length: a unit count whose byte size overflows 32 bits.
    const qsizetype wideAt = bytes.size() - 2 - 4;
    qToLittleEndian<qint32>(0x7FFFFFFF, bytes.data() + wideAt);
    qsizetype used = 0;
    EXPECT_FALSE(r.ReadObjectFromBuf(bytes.constData(), bytes.size(), used));
}
