// The bill lists' index: the bills of a symbol and of a customer, and each
// customer's totals kept between changes, against a plain pass over the list.
#include "ModelFixtures.h"
#include "foundation/SameId.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Products EURUSD and XAUUSD; GBPUSD is no product (its bills are never revalued).
class BillIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto &[symbol, bid] : {std::pair{u"EURUSD"_s, 1.2050}, {u"XAUUSD"_s, 2000.0}}) {
            TProductItem *p = addProduct(products, symbol, 1);
            p->Bid = bid;
            p->Ask = bid + 0.0002;
            p->Rate = 1;
        }
        positions.Products = &products;
        pending.Products = &products;
    }

    TProducts products;
    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
};

// A customer's totals by a full pass, summed as the list promises: per symbol in
// list order, the symbols in the order they first appear.
BillTotals recomputed(const TCustBills &list, const QString &custId)
{
    QStringList order;
    QHash<QString, BillTotals> bySymbol;
    for (qsizetype i = 0; i < list.Count(); ++i) {
        const TCustBillItem &b = *list.at(i);
        const QString key = IdKey(b.Symbol);
        if (!order.contains(key))
            order.append(key);
        if (!SameId(b.CustId, custId))
            continue;
        BillTotals &t = bySymbol[key];
        ++t.count;
        t.qty += qint64(b.Qty) - b.CloseQty;
        t.amount += qint64(b.Amount) - b.CloseAmount;
        t.usedMrg += b.usedMrg;
        t.comm += b.Comm;
        t.prms += b.Prms;
        t.mtmpl += b.MTMpl;
    }
    BillTotals all;
    for (const QString &key : order)
        all += bySymbol.value(key);
    return all;
}

// Exact: the kept totals must be the very doubles a full pass gives.
testing::AssertionResult sameTotals(const BillTotals &kept, const BillTotals &full)
{
    if (kept.count == full.count && kept.qty == full.qty && kept.amount == full.amount &&
        kept.usedMrg == full.usedMrg && kept.comm == full.comm && kept.prms == full.prms &&
        kept.mtmpl == full.mtmpl)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "kept " << kept.count << " " << kept.qty << " " << kept.amount << " " << kept.usedMrg
           << " " << kept.comm << " " << kept.prms << " " << kept.mtmpl << ", full pass "
           << full.count << " " << full.qty << " " << full.amount << " " << full.usedMrg << " "
           << full.comm << " " << full.prms << " " << full.mtmpl;
}

QStringList idsOfCustomer(const TCustBills &list, const QString &custId)
{
    QStringList ids;
    list.ForEachBillOfCustomer(custId, [&](const TCustBillItem &b) { ids << b.BillId; });
    return ids;
}

// The ids of the bills whose field (CustId or Symbol) is id, by a plain pass.
QStringList plainIds(const TCustBills &list, QString TCustBillItem::*field, const QString &id)
{
    QStringList ids;
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (SameId(list.at(i)->*field, id))
            ids << list.at(i)->BillId;
    return ids;
}

QStringList idsOfSymbol(const TCustBills &list, const QString &symbol)
{
    QStringList ids;
    list.ForEachBillOfSymbol(symbol, [&](const TCustBillItem &b) { ids << b.BillId; });
    return ids;
}

QSet<QString> holders(const TCustBills &list, const QString &symbol)
{
    QSet<QString> out;
    for (const QString &custId : list.CustomersOfSymbol(symbol))
        out.insert(IdKey(custId));
    return out;
}

QSet<QString> plainHolders(const TCustBills &list, const QString &symbol)
{
    QSet<QString> out;
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (SameId(list.at(i)->Symbol, symbol))
            out.insert(IdKey(list.at(i)->CustId));
    return out;
}

// Money as the server books it: whole cents, which doubles do not hold exactly,
// so a sum in another order would show.
double cents(QRandomGenerator &random, int range)
{
    return (int(random.bounded(2 * range)) - range) / 100.0;
}

} // namespace

// Opens, closes of some lots, in-place edits, pending fills, pushes, whole reads
// and quotes in an order drawn from a fixed seed; after every change the index's
// totals and bills of each customer and holders of each symbol equal a fresh sum
// over the list.
TEST_F(BillIndexTest, IndexAndTotalsFollowEveryKindOfChange)
{
    QRandomGenerator random(20240601);
    const QStringList symbols{u"EURUSD"_s, u"XAUUSD"_s, u"eurusd"_s, u"GBPUSD"_s};
    const QStringList customers{u"C1"_s, u"c1"_s, u"C2"_s, u"C3"_s};
    int next = 0;
    auto fill = [&](TCustBillItem &b, qint32 state) {
        b.BillId = u"B%1"_s.arg(next++ % 40);
        b.Symbol = symbols[random.bounded(4)];
        b.CustId = customers[random.bounded(4)];
        b.itype = qint32(random.bounded(2));
        b.OpenPrice = b.Symbol.startsWith(u"XAU"_s) ? 1990 + random.bounded(20)
                                                    : 1.1 + random.bounded(100) / 1000.0;
        b.Qty = 1 + qint32(random.bounded(3));
        b.Amount = b.Qty * 100000;
        b.UnitSize = 100000;
        b.dUnit = 0.0001;
        b.usedMrg = cents(random, 200000);
        b.Comm = cents(random, 1000);
        b.Prms = cents(random, 1000);
        b.State = state;
    };
    auto anyBill = [&]() -> TCustBillItem * {
        return positions.Count() ? positions.at(random.bounded(int(positions.Count()))) : nullptr;
    };
    for (int step = 0; step < 1500; ++step) {
        const int kind = int(random.bounded(10));
        switch (kind) {
        case 0: { // an order opened
            TCustBillItem *b = positions.Add();
            fill(*b, TCustBillItem::OpenPosition);
            positions.Revalue(*b);
            break;
        }
        case 1: // closed
            positions.DeleteBill(u"B%1"_s.arg(random.bounded(40)));
            break;
        case 2: // partly closed: the open part, its margin and charges shrink
            if (TCustBillItem *b = anyBill(); b && b->CloseQty + 1 < b->Qty) {
                b->CloseQty += 1;
                b->CloseAmount += b->UnitSize;
                b->usedMrg = cents(random, 100000);
                b->Comm = cents(random, 500);
                positions.BillChanged(*b);
            }
            break;
        case 3: // modified in place, moved to another symbol or customer
            if (TCustBillItem *b = anyBill()) {
                b->Symbol = symbols[random.bounded(4)];
                b->CustId = customers[random.bounded(4)];
                b->Prms = cents(random, 1000);
                if (random.bounded(2))
                    positions.Revalue(*b);
                else
                    positions.BillChanged(*b);
            }
            break;
        case 4: { // a pending order placed, or one filled: it leaves one list for the other
            TCustBills order;
            TCustBillItem *b = order.Add();
            if (pending.Count() == 0 || random.bounded(2)) {
                fill(*b, TCustBillItem::PendingOrder);
                pending.Merge(order);
                break;
            }
            pending.at(random.bounded(int(pending.Count())))->AssignTo(*b);
            b->State = TCustBillItem::OpenPosition;
            pending.Merge(order);
            positions.Merge(order);
            break;
        }
        case 5: { // a push of changed bills: replaced, added or closed
            TCustBills incoming;
            for (int i = 0, n = 1 + int(random.bounded(3)); i < n; ++i)
                fill(*incoming.Add(), random.bounded(4) ? TCustBillItem::OpenPosition : 3);
            positions.Merge(incoming);
            break;
        }
        case 6: { // the whole list read again, or a new bill put in front
            TCustBills replacement;
            const bool front = random.bounded(3) == 0;
            for (qsizetype i = 0; !front && i < positions.Count(); ++i) {
                TCustBillItem *b = replacement.Add();
                positions.at(i)->AssignTo(*b);
                b->usedMrg = cents(random, 100000);
            }
            if (front || random.bounded(2))
                fill(*replacement.Add(), TCustBillItem::OpenPosition);
            const QByteArray bytes = replacement.encoded();
            positions.ReadFromBuf(bytes.constData(), bytes.size(), front, !front);
            break;
        }
        default: { // a quote
            const QString symbol = symbols[random.bounded(2)];
            TProductItem *p = products.FindProduct(symbol);
            p->Bid = (symbol == u"XAUUSD"_s ? 2000 : 1.2) + random.bounded(100) / 1000.0;
            p->Ask = p->Bid + 0.0002;
            positions.ApplyTick(makeTick(symbol, p->Bid, p->Ask));
            pending.ApplyTick(makeTick(symbol, p->Bid, p->Ask));
        }
        }
        for (const QString &custId : customers) {
            ASSERT_TRUE(sameTotals(positions.CustomerTotals(custId), recomputed(positions, custId)))
                << "step " << step << " change " << kind << " customer " << qPrintable(custId);
            ASSERT_EQ(idsOfCustomer(positions, custId),
                      plainIds(positions, &TCustBillItem::CustId, custId))
                << "step " << step;
        }
        for (const QString &symbol : symbols) {
            ASSERT_EQ(holders(positions, symbol), plainHolders(positions, symbol))
                << "step " << step;
            for (const TCustBills *list : {&positions, &pending})
                ASSERT_EQ(idsOfSymbol(*list, symbol),
                          plainIds(*list, &TCustBillItem::Symbol, symbol))
                    << "step " << step;
        }
        ASSERT_TRUE(sameTotals(pending.CustomerTotals(u"C1"_s), recomputed(pending, u"C1"_s)));
    }
}

// The changes that end or move a customer's part of a symbol.
TEST_F(BillIndexTest, LastBillClosedBillMovedAndMergedPush)
{
    addBill(positions, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2000})->usedMrg = 1205.5;
    addBill(positions, {u"B2"_s, u"EURUSD"_s, TCustBillItem::Sell, 1.2100, 200000, 0,
                        TCustBillItem::OpenPosition, u"C2"_s})
        ->usedMrg = 2410.25;
    positions.ApplyTick(makeTick(u"EURUSD"_s, 1.2050, 1.2052));
    EXPECT_EQ(positions.CustomerTotals(u"C2"_s).count, 1);

    // C2's last bill closed: nothing left of C2, C1 untouched.
    positions.DeleteBill(u"B2"_s);
    EXPECT_TRUE(sameTotals(positions.CustomerTotals(u"c2"_s), BillTotals()));
    EXPECT_EQ(holders(positions, u"EURUSD"_s), QSet<QString>{u"c1"_s});
    EXPECT_TRUE(sameTotals(positions.CustomerTotals(u"C1"_s), recomputed(positions, u"C1"_s)));

    // A pending order of C2 filled: gone from the pending list, counted in the
    // positions at its new place in the list.
    addBill(pending, {u"P1"_s, u"XAUUSD"_s, TCustBillItem::Buy, 1990, 100, 0,
                      TCustBillItem::PendingOrder, u"C2"_s});
    EXPECT_EQ(pending.CustomerTotals(u"C2"_s).count, 1);
    TCustBills fill;
    addBill(fill, {u"P1"_s, u"XAUUSD"_s, TCustBillItem::Buy, 1995, 100, 0,
                   TCustBillItem::OpenPosition, u"C2"_s});
    pending.Merge(fill);
    positions.Merge(fill);
    EXPECT_EQ(pending.CustomerTotals(u"C2"_s).count, 0);
    EXPECT_EQ(holders(pending, u"XAUUSD"_s), QSet<QString>());
    EXPECT_EQ(idsOfCustomer(positions, u"C2"_s), QStringList{u"P1"_s});
    EXPECT_EQ(positions.CustomerTotals(u"C2"_s).amount, 100);
    EXPECT_DOUBLE_EQ(positions.CustomerTotals(u"C2"_s).mtmpl, 100 * (2000 - 1995.0));

    // A push moving B1 to C2 and to XAUUSD: C1 holds nothing any more, C2 both.
    TCustBills push;
    addBill(push, {u"b1"_s, u"XAUUSD"_s, TCustBillItem::Sell, 2010, 100, 0,
                   TCustBillItem::OpenPosition, u"C2"_s})
        ->usedMrg = 20.1;
    positions.Merge(push);
    EXPECT_TRUE(sameTotals(positions.CustomerTotals(u"C1"_s), BillTotals()));
    EXPECT_EQ(holders(positions, u"EURUSD"_s), QSet<QString>());
    EXPECT_EQ(idsOfCustomer(positions, u"C2"_s), (QStringList{u"b1"_s, u"P1"_s}));
    EXPECT_TRUE(sameTotals(positions.CustomerTotals(u"C2"_s), recomputed(positions, u"C2"_s)));
    EXPECT_DOUBLE_EQ(positions.CustomerTotals(u"C2"_s).usedMrg, 20.1);
}

// A walk whose callback closes a later bill (and makes the index be built again)
// passes over that bill and goes on with the rest.
TEST_F(BillIndexTest, AWalkPassesOverTheBillsItsCallbackRemoves)
{
    for (const QString &id : {u"B1"_s, u"B2"_s, u"B3"_s})
        addBill(positions, {id, u"EURUSD"_s});
    QStringList visited;
    positions.ForEachBillOfSymbol(u"EURUSD"_s, [&](const TCustBillItem &b) {
        visited << b.BillId;
        if (b.BillId == u"B1"_s) {
            positions.DeleteBill(u"B2"_s);
            positions.InvalidateIndex();
        }
    });
    EXPECT_EQ(visited, (QStringList{u"B1"_s, u"B3"_s}));
}
