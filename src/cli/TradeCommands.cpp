// order, close, modify and cancel, through the order rules against the live quote.
// Records are looked up by key after every wait: pushes replace them meanwhile.
#include "cli/CommandContext.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/UClientTrading.h"
#include "session/OrderRules.h"
#include "session/UAppDM.h"

#include <QMutexLocker>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int QuoteWaitMs = 10000;

int refused(CommandContext &c, const QString &text)
{
    return c.fail(ClientSession::Refused, text);
}

// A copy of bill id of list; false when it is not there.
bool copyBill(const TCustBills &list, const QString &id, TCustBillItem &out)
{
    QMutexLocker locker(&list.mutex());
    const TCustBillItem *bill = id.isEmpty() ? nullptr : list.FindBill(id);
    if (bill)
        bill->AssignTo(out);
    return bill != nullptr;
}

// Waits for a live quote of symbol and copies its product; false (and the exit
// code) when the symbol is unknown or no quote comes.
bool liveProduct(CommandContext &c, const QString &symbol, TProductItem &out, int &code)
{
    TAppDM &dm = c.session.dm();
    const TProductItem *known = dm.Products->FindProduct(symbol);
    if (!known) {
        code = c.fail(ClientSession::Usage, u"unknown symbol %1"_s.arg(symbol));
        return false;
    }
    const QString key = known->Symbol;
    if (!c.waitForQuote(key, QuoteWaitMs)) {
        code = c.fail(ClientSession::Usage, u"no quote for %1"_s.arg(symbol));
        return false;
    }
    QMutexLocker locker(&dm.Products->mutex());
    dm.Products->FindProduct(key)->AssignTo(out);
    return true;
}

// A copy of the bill of --bill in list; false (and the exit code) when it is not there.
bool billArg(CommandContext &c, const TCustBills &list, TCustBillItem &out, int &code)
{
    const QString id = c.args.value(u"bill"_s);
    if (copyBill(list, id, out))
        return true;
    code = c.fail(ClientSession::Usage,
                  id.isEmpty() ? u"--bill ID is needed"_s : u"no bill %1"_s.arg(id));
    return false;
}

QJsonObject fillJson(CommandContext &c, const TCustBillItem &bill)
{
    const PlainFigures &f = c.figures;
    return {{u"BillId"_s, bill.BillId},
            {u"Symbol"_s, bill.Symbol},
            {u"side"_s, f.side(bill.itype)},
            {u"stype"_s, bill.stype},
            {u"Qty"_s, bill.Qty},
            {u"OpenPrice"_s, f.price(bill.Symbol, bill.OpenPrice)},
            {u"Stop"_s, f.price(bill.Symbol, bill.Stop)},
            {u"Limit"_s, f.price(bill.Symbol, bill.Limit)}};
}

// What the fresh lists show of a request that got no answer: the confirmation to
// print when it was done, else nothing.
using Outcome = std::function<std::optional<QJsonObject>(const TCustBills &positions,
                                                         const TCustBills &pending)>;

// The request went out and no answer came: the bill's state is unknown until the
// account is read again. Reads it once more (the channel reconnects and logs in
// again by itself) and lets outcome decide from the fresh lists.
int outcomeUnknown(CommandContext &c, const Outcome &outcome)
{
    TAppDM &dm = c.session.dm();
    dm.Trading->SetActive(true);
    TCustBills positions(TCustBills::OpenPositions), pending(TCustBills::PendingOrders);
    if (dm.Trading->GetBills(dm.Customer->CustId, TCustBillItem::OpenPosition, positions) &&
        dm.Trading->GetBills(dm.Customer->CustId, TCustBillItem::PendingOrder, pending)) {
        if (const std::optional<QJsonObject> done = outcome(positions, pending)) {
            c.print(*done);
            return ClientSession::Ok;
        }
    }
    return c.fail(
        ClientSession::Unknown,
        u"outcome unknown: check positions (%1 did not answer)"_s.arg(c.session.tradeServer()));
}

// The bill the server made, as its push brings it (or a fresh read when the push
// is late).
bool awaitBill(CommandContext &c, const QString &id, bool pending, TCustBillItem &out)
{
    TAppDM &dm = c.session.dm();
    const TCustBills &list = pending ? *dm.PendingOrders : *dm.Positions;
    if (c.waitFor(dm.Trading->RequestTimeout, [&] { return copyBill(list, id, out); }))
        return true;
    TCustBills fresh(pending ? TCustBills::PendingOrders : TCustBills::OpenPositions);
    return dm.Trading->GetBills(dm.Customer->CustId,
                                pending ? TCustBillItem::PendingOrder : TCustBillItem::OpenPosition,
                                fresh) &&
           copyBill(fresh, id, out);
}

bool readOrder(CommandContext &c, OrderRules::NewOrder &order, QString &error)
{
    const QString side = c.args.value(u"side"_s);
    const QString kind = c.args.value(u"kind"_s, u"MO"_s).toUpper();
    if (side != u"buy"_s && side != u"sell"_s) {
        error = u"--side takes buy or sell"_s;
        return false;
    }
    if (kind != u"MO"_s && kind != u"EL"_s && kind != u"ES"_s) {
        error = u"--kind takes MO, EL or ES"_s;
        return false;
    }
    if (!c.args.has(u"qty"_s)) {
        error = u"--qty is needed"_s;
        return false;
    }
    const bool sell = side == u"sell"_s;
    order.side = sell ? 0 : 1;
    order.pending = kind != u"MO"_s;
    const bool entryStop = kind == u"ES"_s;
    order.kind =
        sell ? (entryStop ? OrderRules::PendingKind::SellES : OrderRules::PendingKind::SellEL)
             : (entryStop ? OrderRules::PendingKind::BuyES : OrderRules::PendingKind::BuyEL);
    if (order.pending && !c.args.has(u"price"_s)) {
        error = u"--price is needed for --kind %1"_s.arg(kind);
        return false;
    }
    if (!order.pending && c.args.has(u"price"_s)) {
        error = u"--price is for pending orders (--kind EL or ES)"_s;
        return false;
    }
    return c.args.integer(u"qty"_s, 1, 1000000, order.qtySteps, error) &&
           c.args.price(u"price"_s, order.entryPrice, error) &&
           c.args.price(u"stop"_s, order.stopPrice, error) &&
           c.args.price(u"limit"_s, order.limitPrice, error);
}

// The quantity must be one the order dialog offers for this account.
bool offeredQty(TAppDM &dm, int steps, QString &error)
{
    const QString qtyList = dm.Company ? dm.Company->QtyList : QString();
    const auto choices =
        OrderRules::QuantityChoices(qtyList, OrderRules::LotFactor(*dm.Customer), 0);
    QStringList offered;
    for (const OrderRules::QtyChoice &choice : choices) {
        if (choice.steps == steps)
            return true;
        offered << QString::number(choice.steps);
    }
    error = u"--qty takes one of %1"_s.arg(offered.join(u' '));
    return false;
}

} // namespace

int cmdOrder(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    OrderRules::NewOrder order;
    QString error;
    if (!readOrder(c, order, error) || !offeredQty(dm, order.qtySteps, error))
        return c.fail(ClientSession::Usage, error);
    int code = 0;
    TProductItem product;
    if (!liveProduct(c, c.args.value(u"symbol"_s), product, code))
        return code;
    TCustBillItem bill;
    const OrderRules::Result rules =
        OrderRules::BuildNewOrder(product, *dm.Customer, order, bill, dm.Resources.get());
    if (!rules.ok)
        return refused(c, rules.text);
    QStringList before;
    for (const TCustBills *list : {dm.Positions.get(), dm.PendingOrders.get()}) {
        QMutexLocker locker(&list->mutex());
        for (qsizetype i = 0; i < list->Count(); ++i)
            before << list->at(i)->BillId;
    }
    QString text;
    QString billId;
    if (!dm.Trading->OpenBill(bill, text, billId)) {
        if (dm.Trading->LastRequestAnswered())
            return refused(c, text);
        // A bill of this symbol that was not there before is this order's.
        return outcomeUnknown(c,
                              [&](const TCustBills &positions,
                                  const TCustBills &pending) -> std::optional<QJsonObject> {
                                  const TCustBills &list = order.pending ? pending : positions;
                                  for (qsizetype i = 0; i < list.Count(); ++i) {
                                      const TCustBillItem &b = *list.at(i);
                                      if (!before.contains(b.BillId) && b.Symbol == bill.Symbol &&
                                          b.itype == bill.itype && b.Qty == bill.Qty)
                                          return fillJson(c, b);
                                  }
                                  return std::nullopt;
                              });
    }
    TCustBillItem filled;
    if (!awaitBill(c, billId, order.pending, filled))
        return c.fail(
            ClientSession::Unknown,
            u"outcome unknown: %1 was accepted but not found; check positions"_s.arg(billId));
    c.print(fillJson(c, filled));
    return ClientSession::Ok;
}

int cmdClose(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    int code = 0;
    TCustBillItem position;
    if (!billArg(c, *dm.Positions, position, code))
        return code;
    int qty = position.Qty - position.CloseQty;
    QString error;
    if (!c.args.integer(u"qty"_s, 1, qty, qty, error))
        return c.fail(ClientSession::Usage, error);
    TProductItem product;
    if (!liveProduct(c, position.Symbol, product, code))
        return code;
    TCustBillItem bill;
    const OrderRules::Result rules =
        OrderRules::BuildClose(position, qty, bill, dm.Resources.get());
    if (!rules.ok)
        return refused(c, rules.text);
    const qsizetype known = dm.Histories->Count();
    QString text;
    const bool sent = dm.Trading->CloseBill(bill, text);
    if (!sent && dm.Trading->LastRequestAnswered())
        return refused(c, text);
    if (!sent)
        return outcomeUnknown(
            c, [&](const TCustBills &positions, const TCustBills &) -> std::optional<QJsonObject> {
                TCustBillItem still;
                if (copyBill(positions, position.BillId, still) &&
                    still.CloseQty <= position.CloseQty)
                    return std::nullopt;
                return QJsonObject{{u"BillId"_s, position.BillId}, {u"Closed"_s, true}};
            });
    // The closed trade arrives as a push (5108): its price and realised profit.
    TCustHistoryItem closed;
    const auto arrived = [&] {
        QMutexLocker locker(&dm.Histories->mutex());
        for (qsizetype i = dm.Histories->Count() - 1; i >= 0 && i >= known; --i)
            if (dm.Histories->at(i)->OPENBILLID == position.BillId) {
                dm.Histories->at(i)->AssignTo(closed);
                return true;
            }
        return false;
    };
    c.waitFor(dm.Trading->RequestTimeout, arrived);
    const PlainFigures &f = c.figures;
    c.print(QJsonObject{{u"BillId"_s, position.BillId},
                        {u"CloseBillId"_s, closed.CLOSEBILLID},
                        {u"Symbol"_s, position.Symbol},
                        {u"side"_s, f.side(position.itype)},
                        {u"Qty"_s, qty},
                        {u"ClosePrice"_s, f.price(position.Symbol, closed.CLOSEPRICE)},
                        {u"Profit"_s, f.money(closed.Netpl)}});
    return ClientSession::Ok;
}

int cmdModify(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    int code = 0;
    TCustBillItem bill;
    const bool pending = copyBill(*dm.PendingOrders, c.args.value(u"bill"_s), bill);
    if (!pending && !billArg(c, *dm.Positions, bill, code))
        return code;
    // 0 removes a level; anything else must be a price.
    double stop = bill.Stop, limit = bill.Limit, price = bill.OpenPrice;
    QString error;
    const auto level = [&](const QString &name, double &value) {
        if (c.args.value(name).trimmed() == u"0"_s) {
            value = 0;
            return true;
        }
        return c.args.price(name, value, error);
    };
    if (!level(u"stop"_s, stop) || !level(u"limit"_s, limit) ||
        !c.args.price(u"price"_s, price, error))
        return c.fail(ClientSession::Usage, error);
    if (!pending && c.args.has(u"price"_s))
        return c.fail(ClientSession::Usage, u"--price is for pending orders"_s);
    TProductItem product;
    if (!liveProduct(c, bill.Symbol, product, code))
        return code;
    TCustBillItem changed;
    bool unchanged = false;
    if (pending && c.args.has(u"price"_s)) {
        const OrderRules::Result entry =
            OrderRules::CheckEntryPrice(bill, product, price, dm.Resources.get());
        if (!entry.ok)
            return refused(c, entry.text);
        bill.OpenPrice = price;
    }
    const OrderRules::Result rules =
        pending ? OrderRules::BuildPendingChange(bill, product, stop, limit, changed,
                                                 dm.Resources.get())
                : OrderRules::BuildStopLimitChange(bill, product, stop, limit, changed, unchanged,
                                                   dm.Resources.get());
    if (!rules.ok)
        return refused(c, rules.text);
    if (unchanged) {
        c.print(fillJson(c, bill));
        return ClientSession::Ok;
    }
    QString text;
    const bool sent = dm.Trading->ModifyBill(changed, text);
    if (!sent && dm.Trading->LastRequestAnswered())
        return refused(c, text);
    const auto applied = [&](const TCustBills &list) {
        TCustBillItem now;
        return copyBill(list, changed.BillId, now) && now.Stop == changed.Stop &&
               now.Limit == changed.Limit && now.OpenPrice == changed.OpenPrice;
    };
    if (!sent)
        return outcomeUnknown(
            c,
            [&](const TCustBills &positions, const TCustBills &pend) -> std::optional<QJsonObject> {
                if (!applied(pending ? pend : positions))
                    return std::nullopt;
                return fillJson(c, changed);
            });
    const TCustBills &list = pending ? *dm.PendingOrders : *dm.Positions;
    c.waitFor(dm.Trading->RequestTimeout, [&] { return applied(list); });
    TCustBillItem now;
    c.print(fillJson(c, copyBill(list, changed.BillId, now) ? now : changed));
    return ClientSession::Ok;
}

int cmdCancel(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    int code = 0;
    TCustBillItem order;
    if (!billArg(c, *dm.PendingOrders, order, code))
        return code;
    QString text;
    const bool sent = dm.Trading->CancelBill(order, text);
    if (!sent && dm.Trading->LastRequestAnswered())
        return refused(c, text);
    const QJsonObject cancelled{{u"BillId"_s, order.BillId}, {u"Cancelled"_s, true}};
    if (!sent)
        return outcomeUnknown(
            c, [&](const TCustBills &, const TCustBills &pending) -> std::optional<QJsonObject> {
                TCustBillItem still;
                if (copyBill(pending, order.BillId, still))
                    return std::nullopt;
                return cancelled;
            });
    c.print(cancelled);
    return ClientSession::Ok;
}
