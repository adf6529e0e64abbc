#include "../net/ScriptedPeer.h"
#include "WaitFor.h"
#include "charts/UChartData.h"
#include "net/NetWait.h"
#include "quotes/TTickData.h"

#include <QDateTime>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

quint32 at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return quint32(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

quint32 recent(int hoursAgo)
{
    const qint64 now = QDateTime::currentDateTime().toSecsSinceEpoch();
    return quint32((now / 3600 - hoursAgo) * 3600);
}

QByteArray barRecord(quint32 time, double open, double low, double high, double close)
{
    QByteArray r(TChartDataContainer::BarRecordSize, '\0');
    qToLittleEndian<quint32>(time, r.data());
    const double values[] = {open, low, high, close, 7.0};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<double>(values[i], r.data() + 4 + 8 * i);
    return r;
}

TTickData tick(const char *symbol, double bid, quint32 time)
{
    TTickData t;
    t.setSymbol(QString::fromLatin1(symbol));
    t.Bid = bid;
    t.Ask = bid + 0.5;
    t.Time = qint32(time);
    return t;
}

class ChartDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.SymbolCode = u"XAUUSD"_s;
        store.SetRequest(TChartDataContainer::MakeRequest(u"XAU"_s, 60, 2, 8));
        QObject::connect(&store, &TChartDataContainer::OnChange, &store, [this] { ++changes; });
        QObject::connect(
            &store, &TChartDataContainer::OnTick, &store,
            [this](const TTickData &, const TChartData &, bool isNew) { newBars << isNew; });
    }
    QByteArray reply(const QString &symbol, int period, const QList<QByteArray> &bars) const
    {
        QByteArray r = TChartDataContainer::MakeRequest(symbol, period, 2, 8);
        for (const QByteArray &b : bars)
            r += b;
        return r;
    }

    TChartDataContainer store;
    int changes = 0;
    QList<bool> newBars;
};

} // namespace

TEST_F(ChartDataTest, ReplyIsFilteredAndSorted)
{
    store.HandleReply(reply(u"xau"_s, 60, // the data symbol compares without case
                            {barRecord(recent(1), 2000, 1990, 2010, 2005),
                             barRecord(recent(3), 1980, 1970, 1990, 1985),
                             barRecord(recent(2), 0, 1970, 1990, 1985),          // a zero price
                             barRecord(at(2015, 1, 5), 1200, 1190, 1210, 1205)}) // too old
                      + "tail");                                                 // not a whole bar
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Bar(0)->Time, recent(3));
    EXPECT_EQ(store.Bar(1)->Close, 2005);
    EXPECT_EQ(store.Bar(1)->Volume, 7.0);
    EXPECT_EQ(store.Bar(1)->LastBid, 0);
    EXPECT_EQ(store.Bar(2), nullptr);
    EXPECT_EQ(store.NewestBar(), store.Bar(1));
}

TEST_F(ChartDataTest, HeaderOnlyEmptiesAndLateRepliesAreIgnored)
{
    store.HandleReply(reply(u"XAU"_s, 60, {barRecord(recent(1), 1, 1, 1, 1)}));
    store.HandleReply(reply(u"XAU"_s, 60, {}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(store.Count(), 0);

    store.HandleReply(reply(u"XAU"_s, 60, {barRecord(recent(1), 1, 1, 1, 1)}));
    store.HandleReply(reply(u"XAU"_s, 15, {})); // the previous period's answer
    store.HandleReply(reply(u"XAG"_s, 60, {})); // another symbol
    store.HandleReply(QByteArray(100, '\0'));   // shorter than a header
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(store.Count(), 1);
}

TEST_F(ChartDataTest, RepliesBeyondSixteenBitsKeepEveryBar)
{
    QList<QByteArray> bars;
    for (int i = 0; i < 1600; ++i) // 70,400 bytes of bars
        bars << barRecord(recent(1600 - i), 100 + i, 99, 101 + i, 100 + i);
    store.HandleReply(reply(u"XAU"_s, 60, bars));
    ASSERT_EQ(store.Count(), 1600);
    EXPECT_EQ(store.NewestBar()->Close, 1699);
    const QList<TChartSeries> series = store.Series();
    ASSERT_EQ(series.size(), 7);
    EXPECT_EQ(series[0].name, u"date"_s);
    EXPECT_EQ(series[5].name, u"close"_s);
    EXPECT_EQ(series[5].values.size(), TChartSeries::MaxValues);
    EXPECT_EQ(series[5].values.last(), 1699);
    EXPECT_EQ(series[6].name, u"vol"_s); // the fifth value: the tick volume
    EXPECT_EQ(series[6].values.last(), 7);
}

TEST_F(ChartDataTest, TicksFoldIntoTheNewestBarOrOpenOne)
{
    store.ApplyTick(tick("XAUUSD", 2000, recent(0))); // before the first reply
    EXPECT_TRUE(newBars.isEmpty());

    const quint32 hour = recent(1);
    store.HandleReply(reply(u"XAU"_s, 60, {barRecord(hour, 2000, 1999, 2001, 2000)}));
    store.ApplyTick(tick("xauusd", 1995, hour + 10));
    store.ApplyTick(tick("XAUUSD", 2003, hour + 3599));
    store.ApplyTick(tick("XAGUSD", 25, hour + 20)); // another symbol
    EXPECT_EQ(newBars, (QList<bool>{false, false}));
    const TChartData *bar = store.NewestBar();
    EXPECT_EQ(bar->Low, 1995);
    EXPECT_EQ(bar->High, 2003);
    EXPECT_EQ(bar->Close, 2003);
    EXPECT_EQ(bar->LastAsk, 2003.5);
    EXPECT_EQ(bar->Volume, 9); // the server's 7 and two quotes

    store.ApplyTick(tick("XAUUSD", 2004, hour + 3600 + 42));
    EXPECT_EQ(newBars.last(), true);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.NewestBar()->Time, hour + 3600);
    EXPECT_EQ(store.NewestBar()->Open, 2004);
    EXPECT_EQ(store.NewestBar()->Volume, 1);
}

TEST(ChartDataRequest, SendsCode100AndTheRecordAndTakesTheReply)
{
    ScriptedPeer peer;
    QByteArray seen;
    peer.onPayload = [&](const QByteArray &payload) {
        seen = payload;
        QByteArray answer = payload.mid(4);
        answer += barRecord(recent(2), 10, 9, 11, 10.5);
        peer.sendPayload(answer);
    };
    TChartDataContainer store;
    store.Connection.Host = u"127.0.0.1"_s;
    store.Connection.Port = peer.port();
    QByteArray request = TChartDataContainer::MakeRequest(u"EURUSD"_s, 1440, 5, -5);
    request[96] = 'x'; // cleared before sending
    store.SetRequest(request);
    int changes = 0;
    QObject::connect(&store, &TChartDataContainer::OnChange, &store, [&] { ++changes; });
    store.RequestBars();
    ASSERT_TRUE(WaitFor([&] { return changes == 1; }, 3000));
    ASSERT_EQ(seen.size(), 4 + 148);
    EXPECT_EQ(qFromLittleEndian<qint32>(seen.constData()), 100);
    EXPECT_EQ(seen.mid(4 + 68, 7), QByteArray("EURUSD\0", 7));
    EXPECT_EQ(qFromLittleEndian<qint32>(seen.constData() + 4 + 80), 1440);
    EXPECT_EQ(qFromLittleEndian<qint32>(seen.constData() + 4 + 88), -5);
    EXPECT_EQ(seen.at(4 + 96), '\0');
    EXPECT_EQ(store.Count(), 1);
}

TEST(ChartDataRequest, UnreachableServerSendsNothing)
{
    TChartDataContainer store;
    store.Connection.Host = u"127.0.0.1"_s;
    store.Connection.Port = 1;
    store.RequestBars(); // four refused rounds, then silence
    EXPECT_EQ(store.Count(), 0);
}
