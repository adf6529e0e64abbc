// Price alerts and trailing stops kept by the server, against the engine and an
// in-memory store.
#include "AlertBook.h"
#include "DecodeRecord.h"
#include "ServerFixture.h"
#include "TrailingStops.h"
#include "WaitFor.h"
#include "WriteGroup.h"
#include "model/UMails.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Sell = 0;
constexpr int Buy = 1;

// The fixture's market with alerts and trailing stops beside the engine.
struct AlertFixture : ServerFixture
{
    explicit AlertFixture(int perAccount = AlertBook::DefaultPerAccount)
        : writes(store, [] { return true; }),
          alerts(store, *book, market.products(), *engine, perAccount),
          trailing(store, *engine, market.products(), writes)
    {
        QString error;
        EXPECT_TRUE(alerts.load(error));
        QObject::connect(&market, &Market::quotes, engine.get(),
                         [this](const QList<TTickData> &ticks) {
                             trailing.applyQuotes(ticks);
                             alerts.applyQuotes(ticks);
                         });
    }
    TAlertItem alert(const QString &field, const QString &direction, double price) const
    {
        TAlertItem a;
        a.Symbol = u"XAUUSD"_s;
        a.Field = field;
        a.Direction = direction;
        a.Price = price;
        return a;
    }
    QList<TMailItem *> mails(TMails &out) const
    {
        store.forEachOf(ServerStore::Journal::Mails, u"8100"_s, 0, 1e9,
                        [&out](qint64, const QByteArray &rec) { decodeRecord(*out.Add(), rec); });
        QList<TMailItem *> list;
        for (qsizetype i = 0; i < out.Count(); ++i)
            list << out.at(i);
        return list;
    }
    QString stateOf(const QString &custId, qint32 id) const
    {
        TAlerts all;
        const QByteArray bytes = alerts.encodedOf(custId);
        all.ReadFromBuf(bytes.constData(), bytes.size(), false, true);
        for (qsizetype i = 0; i < all.Count(); ++i)
            if (all.at(i)->Id == id)
                return all.at(i)->State;
        return {};
    }

    WriteGroup writes;
    AlertBook alerts;
    TrailingStops trailing;
};

} // namespace

// Bid 1950.00, ask 1950.50 first; then a quote at, just short of or just past
// the alert's price 1960.00 (on the ask: 1960.00 - 0.50 etc.).
TEST(Alerts, FireAtThePriceAndNotBefore)
{
    struct Case
    {
        const char *field;
        const char *direction;
        double start; // bid before
        double bid;   // bid of the quote that may fire it
        bool fires;
    };
    const Case cases[] = {
        {"bid", "above", 1950.00, 1960.00, true},  {"bid", "above", 1950.00, 1959.99, false},
        {"bid", "above", 1950.00, 1960.01, true},  {"ask", "above", 1950.00, 1959.50, true},
        {"ask", "above", 1950.00, 1959.49, false}, {"bid", "below", 1970.00, 1960.00, true},
        {"bid", "below", 1970.00, 1960.01, false}, {"bid", "below", 1970.00, 1959.99, true},
        {"ask", "below", 1970.00, 1959.50, true},  {"ask", "below", 1970.00, 1959.51, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.direction + " at bid " + std::to_string(c.bid));
        AlertFixture f;
        f.quote(u"XAUUSD"_s, c.start);
        TAlertItem a =
            f.alert(QString::fromLatin1(c.field), QString::fromLatin1(c.direction), 1960.00);
        ASSERT_EQ(f.alerts.add(u"8100"_s, a), ErrorIds::None);
        EXPECT_EQ(a.State, u"active"_s);
        f.quote(u"XAUUSD"_s, c.bid);
        EXPECT_EQ(f.stateOf(u"8100"_s, a.Id), c.fires ? u"fired"_s : u"active"_s);
    }
}

TEST(Alerts, FiresOnceWithItsTimeAndPriceAndOneMail)
{
    AlertFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    TAlertItem a = f.alert(u"bid"_s, u"above"_s, 1955.00);
    a.Note = u"take profit?"_s;
    ASSERT_EQ(f.alerts.add(u"8100"_s, a), ErrorIds::None);
    f.quote(u"XAUUSD"_s, 1956.25);
    f.quote(u"XAUUSD"_s, 1950.00);
    f.quote(u"XAUUSD"_s, 1957.00);
    TAlerts all;
    const QByteArray bytes = f.alerts.encodedOf(u"8100"_s);
    ASSERT_TRUE(all.ReadFromBuf(bytes.constData(), bytes.size(), false, true));
    ASSERT_EQ(all.Count(), 1);
    EXPECT_EQ(all.at(0)->State, u"fired"_s);
    EXPECT_DOUBLE_EQ(all.at(0)->FiredPrice, 1956.25);
    EXPECT_GT(all.at(0)->dtFired, 0);
    TMails store;
    const QList<TMailItem *> mails = f.mails(store);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0]->subject.contains(u"XAUUSD"_s));
    EXPECT_TRUE(mails[0]->content.contains(u"1956.25"_s)) << mails[0]->content.toStdString();
    EXPECT_TRUE(mails[0]->content.contains(u"take profit?"_s));
    const int events = int(std::count_if(f.pushes.begin(), f.pushes.end(), [](const auto &p) {
        return p.second == MessageCodes::AlertEvent;
    }));
    EXPECT_EQ(events, 1);
}

TEST(Alerts, RefusalsLimitsAndOwnership)
{
    AlertFixture f(2);
    f.quote(u"XAUUSD"_s, 1950.00);
    struct Bad
    {
        const char *what;
        TAlertItem alert;
    };
    QList<Bad> bad;
    bad.append({"unknown symbol", f.alert(u"bid"_s, u"above"_s, 1960)});
    bad.back().alert.Symbol = u"NOPE"_s;
    bad.append({"unknown field", f.alert(u"mid"_s, u"above"_s, 1960)});
    bad.append({"unknown direction", f.alert(u"bid"_s, u"across"_s, 1960)});
    bad.append({"NaN price", f.alert(u"bid"_s, u"above"_s, std::nan(""))});
    bad.append({"zero price", f.alert(u"bid"_s, u"above"_s, 0)});
    bad.append({"expired already", f.alert(u"bid"_s, u"above"_s, 1960)});
    bad.back().alert.dtExpires = f.book->serverNow() - 1;
    for (Bad &b : bad)
        EXPECT_EQ(f.alerts.add(u"8100"_s, b.alert), ErrorIds::AlertInvalid) << b.what;

    TAlertItem first = f.alert(u"bid"_s, u"above"_s, 1960);
    TAlertItem second = f.alert(u"bid"_s, u"below"_s, 1940);
    TAlertItem third = f.alert(u"ask"_s, u"below"_s, 1930);
    ASSERT_EQ(f.alerts.add(u"8100"_s, first), ErrorIds::None);
    ASSERT_EQ(f.alerts.add(u"8100"_s, second), ErrorIds::None);
    EXPECT_EQ(f.alerts.add(u"8100"_s, third), ErrorIds::AlertLimit);
    // Another account neither sees nor deletes them.
    EXPECT_TRUE(f.alerts.encodedOf(u"8200"_s).isEmpty());
    EXPECT_EQ(f.alerts.remove(u"8200"_s, first.Id), ErrorIds::AlertUnknown);
    EXPECT_EQ(f.alerts.remove(u"8100"_s, first.Id), ErrorIds::None);
    EXPECT_EQ(f.alerts.add(u"8100"_s, third), ErrorIds::None);
    // A deleted alert fires no more.
    f.quote(u"XAUUSD"_s, 1961.00);
    EXPECT_EQ(f.stateOf(u"8100"_s, second.Id), u"active"_s);
    TMails none;
    EXPECT_TRUE(f.mails(none).isEmpty());
}

TEST(Alerts, ExpiredAlertsAreMarkedAndDoNotFire)
{
    AlertFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    TAlertItem a = f.alert(u"bid"_s, u"above"_s, 1960);
    a.dtExpires = f.book->serverNow() + 1;
    ASSERT_EQ(f.alerts.add(u"8100"_s, a), ErrorIds::None);
    EXPECT_FALSE(f.alerts.expiryDue());
    // Its day passed while the server was down: stored with an expiry behind us.
    a.dtExpires = f.book->serverNow() - 0.001;
    ASSERT_TRUE(f.store.put(ServerStore::Keyed::Alerts, QString::number(a.Id), a.encoded()));
    QString error;
    ASSERT_TRUE(f.alerts.load(error));
    EXPECT_TRUE(f.alerts.expiryDue());
    f.quote(u"XAUUSD"_s, 1965.00);
    EXPECT_EQ(f.stateOf(u"8100"_s, a.Id), u"expired"_s);
    EXPECT_FALSE(f.alerts.expiryDue());
    TMails none;
    EXPECT_TRUE(f.mails(none).isEmpty());
}

// A trailing distance of 300 points (3.00) through a market that rises and
// falls: the stop follows the best price only, never back.
TEST(Trailing, StopsFollowInTheirFavourOnly)
{
    struct Step
    {
        double bid;
        double stop; // expected afterwards
    };
    struct Case
    {
        int side;
        QList<Step> steps;
    };
    const Case cases[] = {
        // A long follows the bid: bid - 3.00.
        {Buy, {{1955.00, 1952.00}, {1953.00, 1952.00}, {1958.00, 1955.00}, {1956.00, 1955.00}}},
        // A short follows the ask (bid + 0.50): ask + 3.00.
        {Sell, {{1945.00, 1948.50}, {1947.00, 1948.50}, {1940.00, 1943.50}, {1941.00, 1943.50}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.side == Buy ? "long" : "short");
        AlertFixture f;
        f.quote(u"XAUUSD"_s, 1950.00);
        const TradeResult r =
            f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, c.side, u"MO"_s, 1));
        ASSERT_TRUE(r.ok()) << r.errorId;
        TCustBillItem request;
        request.BillId = r.billId;
        request.StopMPips = 300;
        ASSERT_TRUE(f.trailing.set(u"8100"_s, request).ok());
        // At once from the current quote.
        EXPECT_DOUBLE_EQ(f.position(r.billId)->Stop, c.side == Buy ? 1947.00 : 1953.50);
        for (const Step &s : c.steps) {
            f.quote(u"XAUUSD"_s, s.bid);
            ASSERT_NE(f.position(r.billId), nullptr) << s.bid;
            EXPECT_DOUBLE_EQ(f.position(r.billId)->Stop, s.stop) << s.bid;
        }
        // The market turns through the stop: it closes there, as any stop does.
        const double through = c.side == Buy ? 1955.00 : 1943.00;
        f.quote(u"XAUUSD"_s, through);
        EXPECT_EQ(f.position(r.billId), nullptr);
    }
}

TEST(Trailing, RefusesOthersAndBadDistancesAndZeroRemoves)
{
    AlertFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    const TradeResult r = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 1));
    ASSERT_TRUE(r.ok());
    TCustBillItem request;
    request.BillId = r.billId;
    request.StopMPips = 300;
    EXPECT_EQ(f.trailing.set(u"8200"_s, request).errorId, ErrorIds::InvalidAccount);
    request.StopMPips = -1;
    EXPECT_EQ(f.trailing.set(u"8100"_s, request).errorId, ErrorIds::TrailInvalid);
    request.BillId = u"R000000999"_s;
    request.StopMPips = 300;
    EXPECT_EQ(f.trailing.set(u"8100"_s, request).errorId, ErrorIds::TrailInvalid);
    request.BillId = r.billId;
    ASSERT_TRUE(f.trailing.set(u"8100"_s, request).ok());
    request.StopMPips = 0;
    ASSERT_TRUE(f.trailing.set(u"8100"_s, request).ok());
    f.quote(u"XAUUSD"_s, 1960.00);
    // The stop stays where it was when trailing ended.
    EXPECT_DOUBLE_EQ(f.position(r.billId)->Stop, 1947.00);
}

// Moves in quick succession are each stored, but pushed at most once a second:
// the later push carries the newest stop.
TEST(Trailing, PushesAtMostOnceASecondWithTheNewestStop)
{
    AlertFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    const TradeResult r = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 1));
    ASSERT_TRUE(r.ok());
    TCustBillItem request;
    request.BillId = r.billId;
    request.StopMPips = 300;
    const auto deltas = [&f] {
        return std::count_if(f.pushes.begin(), f.pushes.end(), [](const auto &p) {
            return p.second == MessageCodes::PositionsDelta;
        });
    };
    const auto before = deltas();
    ASSERT_TRUE(f.trailing.set(u"8100"_s, request).ok());
    EXPECT_EQ(deltas(), before + 1); // the request's own change goes at once
    for (const double bid : {1951.00, 1952.00, 1953.00})
        f.quote(u"XAUUSD"_s, bid);
    EXPECT_EQ(deltas(), before + 1);
    TCustBillItem stored;
    f.store.forEach(ServerStore::Keyed::Bills,
                    [&](const QByteArray &rec) { decodeRecord(stored, rec); });
    EXPECT_DOUBLE_EQ(stored.Stop, 1950.00);
    EXPECT_TRUE(WaitFor([&] { return deltas() == before + 2; }, 3000));
    EXPECT_EQ(deltas(), before + 2);
}

TEST(AlertsAndTrailing, ARestartKeepsBoth)
{
    AlertFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    TAlertItem a = f.alert(u"bid"_s, u"below"_s, 1940);
    ASSERT_EQ(f.alerts.add(u"8100"_s, a), ErrorIds::None);
    const TradeResult r = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 1));
    ASSERT_TRUE(r.ok());
    TCustBillItem request;
    request.BillId = r.billId;
    request.StopMPips = 300;
    ASSERT_TRUE(f.trailing.set(u"8100"_s, request).ok());
    f.quote(u"XAUUSD"_s, 1955.00);
    // What a restart reads: the engine and the alerts from the store alone.
    QString error;
    ASSERT_TRUE(f.engine->load(error));
    ASSERT_TRUE(f.alerts.load(error));
    ASSERT_NE(f.position(r.billId), nullptr);
    EXPECT_EQ(f.position(r.billId)->StopMPips, 300);
    EXPECT_DOUBLE_EQ(f.position(r.billId)->Stop, 1952.00);
    f.quote(u"XAUUSD"_s, 1957.00);
    EXPECT_DOUBLE_EQ(f.position(r.billId)->Stop, 1954.00);
    f.quote(u"XAUUSD"_s, 1939.00); // through the stop and the alert
    EXPECT_EQ(f.position(r.billId), nullptr);
    EXPECT_EQ(f.stateOf(u"8100"_s, a.Id), u"fired"_s);
}
