#include "../model/ModelFixtures.h"
#include "foundation/ToolsTime.h"
#include "quotes/QuoteClock.h"
#include "quotes/TickObserver.h"
#include "quotes/UTickContainer.h"
#include "quotes/UTickUpdateObserver.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

// An observer whose every call fails.
class TFailingObserver final : public TTickObserver
{
public:
    void UpdateTick(const TTickData &) override { throw std::runtime_error("observer failed"); }
};

namespace {

// Records the quotes it is told of, as "SYMBOL bid".
class Recorder
{
public:
    explicit Recorder(TTickContainer &store, bool wantRepeats = false)
    {
        observer.WantRepeats = wantRepeats;
        observer.OnTick = [this](TTickUpdateObserver *, const TTickData &tick) {
            seen << u"%1 %2"_s.arg(tick.symbolText()).arg(tick.Bid);
        };
        store.AddObserver(&observer);
    }
    TTickUpdateObserver observer;
    QStringList seen;
};

QByteArray frameOf(std::initializer_list<TTickData> ticks)
{
    QByteArray data;
    for (const TTickData &t : ticks)
        data += t.encoded();
    return data;
}

class TickContainerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        store.AddSymbol(u"EURUSD"_s, u"EUR/USD"_s, 0.0001, 2);
        store.AddSymbol(u"XAUUSD"_s, u"Gold"_s, 0.01, 50);
        // The tests hand the store its frames themselves: no connection is needed.
        store.SetActive(true);
        ASSERT_TRUE(store.Active());
    }

    TTickContainer store;
};

} // namespace

TEST(TickData, FortyFiveBytesLittleEndian)
{
    TTickData t = makeTick(u"XAUUSD"_s, 2034.5, 2035.25);
    t.Time = 0x01020304;
    t.Direction = 2;
    const QByteArray bytes = t.encoded();
    ASSERT_EQ(bytes.size(), 45);
    EXPECT_EQ(bytes.left(8), QByteArray("XAUUSD\0\0", 8));
    EXPECT_EQ(qFromLittleEndian<double>(bytes.constData() + 8), 2034.5);
    EXPECT_EQ(qFromLittleEndian<double>(bytes.constData() + 16), 2035.25);
    EXPECT_EQ(bytes.mid(40, 5), QByteArray("\x04\x03\x02\x01\x02", 5));
    const TTickData back = TTickData::decode(bytes.constData());
    EXPECT_EQ(back.symbolText(), u"XAUUSD"_s);
    EXPECT_EQ(back.High, t.High);
    EXPECT_EQ(back.Low, t.Low);
    EXPECT_EQ(back.Time, t.Time);
    EXPECT_EQ(back.Direction, 2);

    TTickData full;
    full.setSymbol(u"ABCDEFGHIJ"_s); // eight bytes, no terminator
    EXPECT_EQ(full.symbolText(), u"ABCDEFGH"_s);
}

TEST_F(TickContainerTest, FrameOfTwoRecordsGivesTwoQuotesInOrder)
{
    LogCapture log;
    Recorder recorder(store);
    const QByteArray two =
        frameOf({makeTick(u"XAUUSD"_s, 2034.5, 2035), makeTick(u"eurusd"_s, 1.2051, 1.2053)});
    store.ProcessFrame(two);
    EXPECT_EQ(recorder.seen, (QStringList{u"XAUUSD 2034.5"_s, u"eurusd 1.2051"_s}));

    store.ProcessFrame(two + "x"); // 91 bytes
    store.ProcessFrame(QByteArray());
    EXPECT_EQ(recorder.seen.size(), 2);
    EXPECT_EQ(log.messages(), QStringList{u"TTickContainer.OnIPClientRecvDataX  Failed"_s});
}

TEST_F(TickContainerTest, RepeatedBidsAreStoredOnceAndPassedOnOnlyOnRequest)
{
    Recorder plain(store);
    Recorder repeats(store, true);
    QStringList raised;
    store.OnTick = [&](TTickContainer *, const TTickData &, const QString &display, bool repeated) {
        raised << display + (repeated ? u" repeated"_s : QString());
    };
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.2345671, 1.2347));
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.2345679, 1.2349)); // same bid at six decimals
    EXPECT_EQ(store.FindSymbol(u"EURUSD"_s)->History().size(), 1);
    EXPECT_EQ(plain.seen.size(), 1);
    EXPECT_EQ(repeats.seen.size(), 2);
    EXPECT_EQ(raised, (QStringList{u"EUR/USD"_s, u"EUR/USD repeated"_s}));
}

TEST_F(TickContainerTest, HistoryKeepsTheLastThirtyDistinctQuotes)
{
    for (int i = 1; i <= 31; ++i)
        store.ProcessTick(makeTick(u"XAUUSD"_s, 2000 + i, 2001 + i));
    const QList<TTickData> history = store.FindSymbol(u"XAUUSD"_s)->History();
    ASSERT_EQ(history.size(), 30);
    EXPECT_EQ(history.first().Bid, 2002);
    EXPECT_EQ(history.last().Bid, 2031);
}

TEST_F(TickContainerTest, QuotesThatChangeNothing)
{
    Recorder recorder(store);
    store.ProcessTick(makeTick(u"EURUSD"_s, 0, 1.2)); // no bid
    // No usable price: each side non-finite, negative or zero.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const auto &[bid, ask] : {std::pair{nan, 1.2},
                                   {1.2, nan},
                                   {inf, 1.2},
                                   {1.2, inf},
                                   {-1.2, 1.2},
                                   {1.2, -1.2},
                                   {1.2, 0.0}})
        store.ProcessTick(makeTick(u"EURUSD"_s, bid, ask));
    store.ProcessTick(makeTick(u"GBPUSD"_s, 1.3, 1.3002)); // unknown symbol
    store.OnFilter = [](const QString &symbol) { return symbol != u"XAUUSD"_s; };
    store.ProcessTick(makeTick(u"XAUUSD"_s, 2000, 2001));
    TTickData last;
    EXPECT_FALSE(store.GetLastTick(u"EURUSD"_s, last)); // added, never quoted
    EXPECT_FALSE(store.GetLastTick(u"XAUUSD"_s, last));
    EXPECT_FALSE(store.GetLastTick(u"GBPUSD"_s, last));
    EXPECT_TRUE(recorder.seen.isEmpty());
    EXPECT_EQ(store.Count(), 2);

    store.SetActive(false);
    store.OnFilter = nullptr;
    store.ProcessTick(makeTick(u"XAUUSD"_s, 2000, 2001));
    EXPECT_TRUE(recorder.seen.isEmpty());
}

// An observer that refuses quotes of a bid above its limit.
class TLimitObserver final : public TTickObserver
{
public:
    void UpdateTick(const TTickData &) override {}
    bool CanHoldTick(const TTickData &tick) const override { return tick.Bid < 1000; }
};

TEST_F(TickContainerTest, QuotesTheRecordsCannotHoldAreDroppedAndLoggedOncePerMinute)
{
    LogCapture log;
    Recorder recorder(store);
    // EURUSD's point is 0.0001: a price of 214748.3647 is the last held in 32 bits.
    for (const double bid : {1e300, 214748.4, 1.2, 214748.3})
        store.ProcessTick(makeTick(u"EURUSD"_s, bid, 1.2002));
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.21, 1e300));
    TLimitObserver limit;
    store.AddObserver(&limit);
    store.ProcessTick(makeTick(u"XAUUSD"_s, 2000, 2000.5));
    store.ProcessTick(makeTick(u"XAUUSD"_s, 999, 999.5));
    EXPECT_EQ(recorder.seen, QStringList({u"EURUSD 1.2"_s, u"EURUSD 214748"_s, u"XAUUSD 999"_s}));
    const QStringList dropped = log.messages().filter(u"dropped"_s);
    ASSERT_EQ(dropped.size(), 2) << dropped.join(u'\n').toStdString();
    EXPECT_TRUE(dropped[0].startsWith(u"Quote of EURUSD dropped: bid 1.0000000000000001e+300"_s));
    EXPECT_TRUE(dropped[1].startsWith(u"Quote of XAUUSD dropped"_s));
    TTickData last;
    ASSERT_TRUE(store.GetLastTick(u"EURUSD"_s, last));
    EXPECT_EQ(last.Bid, 214748.3);
}

TEST(QuoteClock, AgreesWithTheToolBox)
{
    EXPECT_NEAR(LocalUnixNow(), UnixNow(), 1);
    EXPECT_NEAR(LocalDateTimeNow(), DateTimeNow(), 1.0 / 86400);
}

TEST_F(TickContainerTest, LastTickCarriesTheStoresOwnTime)
{
    TTickData sent = makeTick(u"EURUSD"_s, 1.2, 1.2002);
    sent.Time = 12345;
    store.ProcessTick(sent);
    TTickData last;
    ASSERT_TRUE(store.GetLastTick(u"eurusd"_s, last));
    EXPECT_EQ(last.Bid, 1.2);
    EXPECT_NEAR(last.Time, UnixNow(), 2);

    store.ZoneTo = store.ZoneFrom + 1;
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.21, 1.2102));
    ASSERT_TRUE(store.GetLastTick(u"EURUSD"_s, last));
    EXPECT_NEAR(last.Time, UnixNow() + 3600, 2);
}

TEST_F(TickContainerTest, FailingObserverDoesNotStopTheOthers)
{
    LogCapture log;
    Recorder first(store);
    TFailingObserver failing;
    store.AddObserver(&failing);
    Recorder last(store);
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.2, 1.2002));
    EXPECT_EQ(first.seen.size(), 1);
    EXPECT_EQ(last.seen.size(), 1);
    EXPECT_EQ(log.messages(),
              QStringList{u"!!! Except TTickContainer.DoUpdateTick  TFailingObserver"_s});
}

TEST_F(TickContainerTest, ObserversInRegistrationOrderAndRemovableWhileCalled)
{
    QStringList calls;
    TTickUpdateObserver a, b, c;
    a.OnTick = [&](TTickUpdateObserver *, const TTickData &) {
        calls << u"a"_s;
        store.RemoveObserver(&c); // a window that closes another
    };
    b.OnTick = [&](TTickUpdateObserver *, const TTickData &) { calls << u"b"_s; };
    c.OnTick = [&](TTickUpdateObserver *, const TTickData &) { calls << u"c"_s; };
    store.AddObserver(&a);
    store.AddObserver(&b);
    store.AddObserver(&a); // once only
    store.AddObserver(&c);
    EXPECT_EQ(store.Observers().size(), 3);
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.2, 1.2002));
    EXPECT_EQ(calls, (QStringList{u"a"_s, u"b"_s}));
    store.RemoveObserver(&a);
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.3, 1.3002));
    EXPECT_EQ(calls, (QStringList{u"a"_s, u"b"_s, u"b"_s}));
}

TEST_F(TickContainerTest, AddSymbolKeepsTheFirstEntry)
{
    TSymbolTicks *gold = store.AddSymbol(u"xauusd"_s, u"Other"_s, 1, 1);
    EXPECT_EQ(gold->DSymbol, u"Gold"_s);
    EXPECT_EQ(gold->Digit, 2);
    EXPECT_EQ(gold->HistoryLimit, 30);
    EXPECT_EQ(store.AddSymbol(u"INDEX"_s, u"Index"_s, 0, 0)->Digit, 0);
    EXPECT_EQ(store.AddSymbol(u"USDJPY"_s, u"USD/JPY"_s, 0.001, 3)->Digit, 3);
}

TEST_F(TickContainerTest, WriteToBufHoldsTheNewestQuoteOfEachQuotedSymbol)
{
    store.AddSymbol(u"USDJPY"_s, u"USD/JPY"_s, 0.01, 2);
    store.ProcessTick(makeTick(u"USDJPY"_s, 150.1, 150.12));
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.2, 1.2002));
    store.ProcessTick(makeTick(u"EURUSD"_s, 1.3, 1.3002));
    char buffer[3 * 45];
    qsizetype used = 0;
    ASSERT_TRUE(store.WriteToBuf(buffer, sizeof buffer, used));
    ASSERT_EQ(used, 90);
    EXPECT_EQ(TTickData::decode(buffer).Bid, 1.3);
    EXPECT_EQ(TTickData::decode(buffer + 45).symbolText(), u"USDJPY"_s);
    EXPECT_FALSE(store.WriteToBuf(buffer, 60, used));
}
