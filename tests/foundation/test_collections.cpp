#include "TestRecords.h"
#include "foundation/MemTable.h"
#include "foundation/RecordJson.h"
#include "foundation/USysDebugLog.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void fill(TTestTicksList &list, int count)
{
    for (int i = 0; i < count; ++i) {
        TTestTicks *r = list.Add();
        r->Symbol = u"SYM%1"_s.arg(i);
        r->DSymbol = u"品种%1"_s.arg(i);
        r->Pips = i;
        r->dUnit = 0.0001 * (i + 1);
        r->Digit = 4;
    }
}

QStringList symbols(const TTestTicksList &list)
{
    QStringList out;
    for (qsizetype i = 0; i < list.Count(); ++i)
        out << list.at(i)->Symbol;
    return out;
}

} // namespace

TEST(Collections, ReadFromBufAppendsOrInsertsAtFront)
{
    TTestTicksList source;
    fill(source, 3);
    const QByteArray bytes = source.encoded();

    TTestTicksList appended;
    ASSERT_TRUE(appended.ReadFromBuf(bytes.constData(), bytes.size(), false, false));
    EXPECT_EQ(symbols(appended), (QStringList{u"SYM0"_s, u"SYM1"_s, u"SYM2"_s}));
    EXPECT_EQ(appended.at(1)->DSymbol, u"品种1"_s);

    TTestTicksList front;
    fill(front, 1);
    ASSERT_TRUE(front.ReadFromBuf(bytes.constData(), bytes.size(), true, true));
    EXPECT_EQ(symbols(front), (QStringList{u"SYM2"_s, u"SYM1"_s, u"SYM0"_s}));

    ASSERT_TRUE(front.ReadFromBuf(bytes.constData(), 0, false, false));
    EXPECT_EQ(front.Count(), 3);
    ASSERT_TRUE(front.ReadFromBuf(bytes.constData(), 0, false, true));
    EXPECT_EQ(front.Count(), 0);
}

TEST(Collections, CutShortBufferKeepsPartialRecordButStreamLoaderDoesNot)
{
    TTestTicksList source;
    fill(source, 3);
    const QByteArray whole = source.encoded();
    const QByteArray cut = whole.left(whole.size() - 3); // inside the last Symbol text

    TTestTicksList fromBuf;
    EXPECT_FALSE(fromBuf.ReadFromBuf(cut.constData(), cut.size(), false, false));
    ASSERT_EQ(fromBuf.Count(), 3);
    EXPECT_EQ(fromBuf.at(2)->Pips, 2); // read before the cut
    EXPECT_TRUE(fromBuf.at(2)->Symbol.isEmpty());

    TTestTicksList fromStream;
    QBuffer stream;
    stream.setData(cut);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    stream.seek(stream.size()); // the loader reads from the start regardless
    EXPECT_FALSE(fromStream.LoadFromStream(stream));
    EXPECT_EQ(symbols(fromStream), (QStringList{u"SYM0"_s, u"SYM1"_s}));
}

TEST(Collections, WriteToBufCeilingAndBufferSize)
{
    TTestTicksList list;
    fill(list, 5000);
    const QByteArray expected = list.encoded();
    QByteArray buf(expected.size(), '\0');
    qsizetype used = 0;
    ASSERT_TRUE(list.WriteToBuf(buf.data(), buf.size(), used));
    EXPECT_EQ(used, expected.size());
    EXPECT_EQ(buf, expected);

    QTemporaryDir dir;
    SetDebugLogFileName(dir.filePath(u"t.log"_s));
    EXPECT_FALSE(list.WriteToBuf(buf.data(), buf.size() - 1, used));
    QFile log(dir.filePath(u"t.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("WriteToBuf  Not enough buf  Count: 5000  maxlen: " +
                                       QByteArray::number(buf.size() - 1)));
    SetDebugLogFileName(QString());

    fill(list, 1);
    EXPECT_FALSE(list.WriteToBuf(buf.data(), buf.size(), used));
    EXPECT_EQ(used, 0);
}

TEST(Collections, FileRoundTripAppends)
{
    QTemporaryDir dir;
    TTestTicksList list;
    list.FileName = dir.filePath(u"ticks.dat"_s);
    fill(list, 4);
    ASSERT_TRUE(list.SaveToFile());

    TTestTicksList loaded;
    loaded.FileName = list.FileName;
    fill(loaded, 1);
    ASSERT_TRUE(loaded.LoadFromFile());
    EXPECT_EQ(loaded.Count(), 5);
    EXPECT_EQ(loaded.at(4)->DSymbol, u"品种3"_s);

    TTestTicksList missing;
    missing.FileName = dir.filePath(u"none.dat"_s);
    EXPECT_TRUE(missing.LoadFromFile());
    EXPECT_EQ(missing.Count(), 0);
}

TEST(Collections, SaveToDataSetFillsMatchingWritableColumns)
{
    TTestTicksList list;
    fill(list, 2);
    MemTable table;
    table.addField(u"SYMBOL"_s, MemTable::FieldType::String);
    table.addField(u"Pips"_s, MemTable::FieldType::Integer);
    table.addField(u"dUnit"_s, MemTable::FieldType::Float);
    table.addField(u"Digit"_s, MemTable::FieldType::Integer, true);
    table.addField(u"Extra"_s, MemTable::FieldType::String);

    EXPECT_FALSE(list.SaveToDataSet(table)); // not open
    table.open();
    ASSERT_TRUE(list.SaveToDataSet(table));
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.value(1, u"Symbol"), u"SYM1"_s);
    EXPECT_EQ(table.value(1, u"Pips").toInt(), 1);
    EXPECT_DOUBLE_EQ(table.value(1, u"dUnit").toDouble(), 0.0002);
    EXPECT_FALSE(table.value(1, u"Digit").isValid()); // read-only column untouched
    EXPECT_FALSE(table.value(1, u"Extra").isValid());
}

TEST(Collections, JsonArrayOfRecords)
{
    TTestTicksList list;
    fill(list, 2);
    const QJsonArray json = collectionToJson(list);
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json.at(1).toObject().value(u"Symbol"_s).toString(), u"SYM1"_s);
}
