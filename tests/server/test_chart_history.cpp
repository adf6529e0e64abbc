// Chart history that never changes once served: the path before the server's
// first quote, the server's own minutes after it, kept across a restart.
#include "ChartHistory.h"
#include "ChartPath.h"
#include "LiveBars.h"
#include "ServerStore.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 M = 1797316620; // a minute's start
constexpr quint32 Now = M + 30;

struct Bar
{
    quint32 time;
    double open, low, high, close;
    double ticks = 0; // the fifth value: quotes folded into the bar
    bool operator==(const Bar &) const = default;
};

QList<Bar> decode(const QByteArray &bytes)
{
    QList<Bar> bars;
    for (qsizetype at = 0; at + ChartHistory::BarRecordSize <= bytes.size();
         at += ChartHistory::BarRecordSize) {
        const char *p = bytes.constData() + at;
        bars.append({qFromLittleEndian<quint32>(p), qFromLittleEndian<double>(p + 4),
                     qFromLittleEndian<double>(p + 12), qFromLittleEndian<double>(p + 20),
                     qFromLittleEndian<double>(p + 28), qFromLittleEndian<double>(p + 36)});
    }
    return bars;
}

TProductItem gold()
{
    TProductItem p;
    p.Symbol = u"XAUUSD"_s;
    p.Digit = 2;
    p.dUnit = 0.01;
    return p;
}

TTickData tick(quint32 time, double bid)
{
    TTickData t;
    t.setSymbol(u"XAUUSD"_s);
    t.Time = qint32(time);
    t.Bid = bid;
    t.Ask = bid + 0.5;
    return t;
}

} // namespace

TEST(ChartHistory, ThePathDependsOnlyOnSymbolTimeAndRandomStart)
{
    const ChartPath a(1, u"XAUUSD"_s, 1950, 0.0002, 2);
    const ChartPath b(1, u"xauusd"_s, 1950, 0.0002, 2);
    const ChartPath other(2, u"XAUUSD"_s, 1950, 0.0002, 2);
    EXPECT_EQ(a.priceAt(Now), b.priceAt(Now));
    EXPECT_NE(a.priceAt(Now), other.priceAt(Now));
    // A long bar's open and close are its neighbours' close and open.
    const ChartPath::Bar day = a.bar(Now - 86400, Now);
    EXPECT_EQ(day.open, a.bar(Now - 2 * 86400, Now - 86400).close);
    EXPECT_LE(day.low, std::min(day.open, day.close));
    EXPECT_GE(day.high, std::max(day.open, day.close));
    // It stays near the start price over years.
    for (qint64 t = Now - 5LL * 365 * 86400; t < Now; t += 86400 * 7)
        EXPECT_NEAR(a.priceAt(t) / 1950, 1.0, 0.5) << t;
}

TEST(ChartHistory, ServedBarsStayTheSameAsQuotesArriveAndAcrossARestart)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(u"bars.db"_s);
    const ChartPath path(1, u"XAUUSD"_s, 1950, 0.0002, 2);
    QString error;
    QList<Bar> first;
    {
        ServerStore store;
        ASSERT_TRUE(store.open(db, error)) << error.toStdString();
        LiveBars live(store);
        live.fold({tick(M - 55, 1900.00), tick(M - 40, 1901.50), tick(M - 1, 1899.25)});
        live.fold({tick(M + 5, 1899.75)});
        first = decode(ChartHistory::BuildBars(gold(), 1, Now, path, live));
        ASSERT_EQ(first.size(), ChartHistory::MaxBars);
        // The server's own minutes, newest last; before them the path.
        EXPECT_EQ(first[first.size() - 2], (Bar{M - 60, 1900.00, 1899.25, 1901.50, 1899.25, 3}));
        EXPECT_EQ(first.last(), (Bar{M, 1899.75, 1899.75, 1899.75, 1899.75, 1}));
        EXPECT_EQ(first[first.size() - 3].time, M - 120);
        EXPECT_EQ(first[first.size() - 3].ticks, 0); // the path's bars had no quotes
        // Quotes later in the same minute change only that minute.
        live.fold({tick(M + 20, 1902.00)});
        const QList<Bar> again = decode(ChartHistory::BuildBars(gold(), 1, M + 20, path, live));
        EXPECT_EQ(again.mid(0, again.size() - 1), first.mid(0, first.size() - 1));
        EXPECT_EQ(again.last().high, 1902.00);
        EXPECT_EQ(again.last().ticks, 2);
        // A longer bar counts the quotes of its minutes: M - 120 to M + 180 holds both.
        EXPECT_EQ(decode(ChartHistory::BuildBars(gold(), 5, M + 20, path, live)).last().ticks, 5);
        first = again;
        live.flush();
    }
    ServerStore store;
    ASSERT_TRUE(store.open(db, error));
    LiveBars live(store);
    live.load();
    double bid = 0;
    ASSERT_TRUE(live.lastBid(u"xauusd"_s, bid));
    EXPECT_EQ(bid, 1902.00);
    // Back after three minutes down: the same bars, none while it was down.
    live.fold({tick(M + 200, 1903.00)});
    const QList<Bar> after = decode(ChartHistory::BuildBars(gold(), 1, M + 200, path, live));
    EXPECT_EQ(after.last().time, M + 180);
    EXPECT_EQ(after[after.size() - 2], first.last());
    for (const Bar &bar : after) {
        if (bar.time >= first.first().time && bar.time <= M) {
            EXPECT_TRUE(first.contains(bar)) << bar.time;
        }
    }
}
