// A database that stops taking writes while orders come in, and comes back:
// nothing refused is kept, nothing confirmed is lost, the money adds up.
#include "AccountBook.h"
#include "FailingVfs.h"
#include "PortClients.h"
#include "QvxServer.h"
#include "ServerErrorIds.h"
#include "WaitFor.h"
#include "foundation/TextCodec.h"
#include "model/ModelMath.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "net/TradeResult.h"
#include "net/UIPTrading.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ServerOptions optionsOn(const QString &db)
{
    ServerOptions o;
    o.tradePort = o.tickPort = o.dataPort = 0;
    o.dbFile = db;
    o.demoAccount = u"8001"_s;
    o.quotesPerSecond = 200;
    return o;
}

TradeResult trade(TIPClientTrading &client, int code, const TCustBillItem &order)
{
    TradeResult r;
    const Answer a = request(client, code, order.encoded());
    EXPECT_EQ(a.code, 101);
    EXPECT_TRUE(TradeResult::decode(a.body, r));
    return r;
}

TCustBillItem marketOrder(int side)
{
    TCustBillItem o;
    o.CustId = u"8001"_s;
    o.Symbol = u"EURUSD"_s;
    o.itype = side;
    o.stype = u"MO"_s;
    o.Qty = 1;
    return o;
}

TCustBillItem closing(const QString &billId)
{
    TCustBillItem o;
    o.CustId = u"8001"_s;
    o.RefBillId = billId;
    return o;
}

struct Failing
{
    Failing() { FailingVfs::install(); }
    ~Failing() { FailingVfs::setFailing(false); }
};

} // namespace

TEST(StorageFaults, UnwritableDatabaseIsRefusedAtStart)
{
    Failing failing;
    QTemporaryDir dir;
    const QString db = dir.filePath(u"s.db"_s);
    {
        QvxServer first;
        QString error;
        ASSERT_TRUE(first.start(optionsOn(db), error)) << error.toStdString();
    }
    FailingVfs::setFailing(true);
    QvxServer server;
    QString error;
    EXPECT_FALSE(server.start(optionsOn(db), error));
    EXPECT_TRUE(error.contains(db)) << error.toStdString();
}

TEST(StorageFaults, OnlyConfirmedOrdersSurviveAWriteOutageAndARestart)
{
    Failing failing;
    QTemporaryDir dir;
    const QString db = dir.filePath(u"s.db"_s);
    QStringList open;     // confirmed and not closed
    QSet<QString> closed; // confirmed closes
    double balance = 0;
    {
        QvxServer server;
        QString error;
        ASSERT_TRUE(server.start(optionsOn(db), error)) << error.toStdString();
        // No shared-memory index file that a failing disk could turn into SIGBUS.
        EXPECT_FALSE(QFile::exists(db + u"-shm"_s));
        TIPClientTrading client;
        connectTrading(client, server);
        ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
        int refused = 0;
        for (int i = 0; i < 60; ++i) {
            FailingVfs::setFailing(i >= 20 && i < 40);
            const bool outage = i >= 20 && i < 40;
            const TradeResult opened = trade(client, 5201, marketOrder(i % 2));
            if (opened.ok())
                open.append(opened.billId);
            else
                EXPECT_EQ(opened.errorId, ServerErrorIds::CannotStore);
            EXPECT_EQ(opened.ok(), !outage) << i;
            refused += opened.ok() ? 0 : 1;
            if (i % 3 == 2 && !open.isEmpty()) {
                const TradeResult c = trade(client, 5202, closing(open.first()));
                EXPECT_EQ(c.ok(), !outage) << i;
                if (c.ok())
                    closed.insert(open.takeFirst());
            }
        }
        EXPECT_EQ(refused, 20);
        balance = server.book().customer(u"8001"_s)->Balance;
        client.SetConnected(false);
    }
    QvxServer again;
    QString error;
    ASSERT_TRUE(again.start(optionsOn(db), error)) << error.toStdString();
    TIPClientTrading client;
    connectTrading(client, again);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    TCustBill_Query q;
    q.CustId = u"8001"_s;
    q.BillState = TCustBillItem::OpenPosition;
    q.subCust = 1;
    const Answer positions = request(client, 6021, q.encoded());
    TCustBills bills;
    ASSERT_TRUE(bills.ReadFromBuf(positions.body.constData(), positions.body.size(), false, true));
    QStringList kept;
    for (qsizetype i = 0; i < bills.Count(); ++i)
        kept.append(bills.at(i)->BillId);
    kept.sort();
    open.sort();
    EXPECT_EQ(kept, open);
    q.dtStart = 0;
    q.dtEnd = 1e9;
    const Answer history = request(client, 6022, q.encoded());
    TCustHistorys rows;
    ASSERT_TRUE(rows.ReadFromBuf(history.body.constData(), history.body.size(), false, true));
    QSet<QString> closedAfter;
    double realised = 0;
    for (qsizetype i = 0; i < rows.Count(); ++i) {
        EXPECT_FALSE(closedAfter.contains(rows.at(i)->OPENBILLID));
        closedAfter.insert(rows.at(i)->OPENBILLID);
        realised += rows.at(i)->Netpl;
    }
    EXPECT_EQ(closedAfter, closed);
    const double stored = again.book().customer(u"8001"_s)->Balance;
    EXPECT_DOUBLE_EQ(stored, balance);
    EXPECT_DOUBLE_EQ(stored, roundToCents(AccountBook::PracticeDeposit + realised));
}
