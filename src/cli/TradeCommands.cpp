// order, close, modify and cancel, through the order rules against the live quote.
#include "app/OrderRules.h"
#include "app/UAppDM.h"
#include "cli/CommandContext.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/UClientTrading.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int QuoteWaitMs = 10000;

int refused(CommandContext &c, const QString &text)
{
    return c.fail(ClientSession::Refused, text);
}

// The product of symbol with a live quote, or nullptr (and the exit code in code).
TProductItem *liveProduct(CommandContext &c, const QString &symbol, int &code)
{
    TAppDM &dm = c.session.dm();
    TProductItem *product = dm.Products->FindProduct(symbol);
    if (!product) {
        code = c.fail(ClientSession::Usage, u"unknown symbol %1"_s.arg(symbol));
        return nullptr;
    }
    if (!c.waitForQuote(product->Symbol, QuoteWaitMs)) {
        code = c.fail(ClientSession::Usage, u"no quote for %1"_s.arg(symbol));
        return nullptr;
    }
    return product;
}

// The bill of --bill in list; nullptr (and the exit code) when it is not there.
TCustBillItem *billArg(CommandContext &c, TCustBills &list, int &code)
{
    const QString id = c.args.value(u"bill"_s);
    TCustBillItem *bill = id.isEmpty() ? nullptr : list.FindBill(id);
    if (!bill)
        code = c.fail(ClientSession::Usage,
                      id.isEmpty() ? u"--bill ID is needed"_s : u"no bill %1"_s.arg(id));
    return bill;
}

int printBill(CommandContext &c, const QString &billId, const TCustBillItem &bill)
{
    c.print(QJsonObject{{u"BillId"_s, billId},
                        {u"stype"_s, bill.stype},
                        {u"Qty"_s, bill.Qty},
                        {u"OpenPrice"_s, bill.OpenPrice}});
    return ClientSession::Ok;
}

} // namespace

int cmdOrder(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    const QString side = c.args.value(u"side"_s);
    const QString kind = c.args.value(u"kind"_s, u"MO"_s).toUpper();
    bool qtyOk = true, priceOk = true, stopOk = true, limitOk = true;
    OrderRules::NewOrder order;
    order.qtySteps = c.args.integer(u"qty"_s, 0, &qtyOk);
    const double price = c.args.real(u"price"_s, 0, &priceOk);
    const double stop = c.args.real(u"stop"_s, 0, &stopOk);
    const double limit = c.args.real(u"limit"_s, 0, &limitOk);
    if ((side != u"buy"_s && side != u"sell"_s) || !qtyOk || !priceOk || !stopOk || !limitOk ||
        (kind != u"MO"_s && kind != u"EL"_s && kind != u"ES"_s))
        return c.fail(ClientSession::Usage,
                      u"order --symbol S --side buy|sell --qty N [--kind MO|EL|ES] [--price P] "
                      "[--stop P] [--limit P]"_s);
    int code = 0;
    TProductItem *product = liveProduct(c, c.args.value(u"symbol"_s), code);
    if (!product)
        return code;
    const bool sell = side == u"sell"_s;
    order.side = sell ? 0 : 1;
    order.pending = kind != u"MO"_s;
    if (order.pending) {
        const bool entryStop = kind == u"ES"_s;
        order.kind =
            sell ? (entryStop ? OrderRules::PendingKind::SellES : OrderRules::PendingKind::SellEL)
                 : (entryStop ? OrderRules::PendingKind::BuyES : OrderRules::PendingKind::BuyEL);
        order.entryPrice = price;
    } else {
        // Stop and limit are prices here; the rules take their distance from the quote.
        const double open = sell ? product->Bid : product->Ask;
        order.stopOffset = stop != 0 ? std::abs(stop - open) : 0;
        order.limitOffset = limit != 0 ? std::abs(limit - open) : 0;
    }
    TCustBillItem bill;
    const OrderRules::Result rules =
        OrderRules::BuildNewOrder(*product, *dm.Customer, order, bill, dm.Resources.get());
    if (!rules.ok)
        return refused(c, rules.text);
    QString text;
    QString billId;
    if (!dm.Trading->OpenBill(bill, text, billId))
        return refused(c, text);
    return printBill(c, billId, bill);
}

int cmdClose(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    int code = 0;
    TCustBillItem *position = billArg(c, *dm.Positions, code);
    if (!position)
        return code;
    bool ok = true;
    const int qty = c.args.integer(u"qty"_s, position->Qty - position->CloseQty, &ok);
    if (!ok)
        return c.fail(ClientSession::Usage, u"--qty takes a whole number"_s);
    if (!liveProduct(c, position->Symbol, code))
        return code;
    TCustBillItem bill;
    const OrderRules::Result rules =
        OrderRules::BuildClose(*position, qty, bill, dm.Resources.get());
    if (!rules.ok)
        return refused(c, rules.text);
    QString text;
    if (!dm.Trading->CloseBill(bill, text))
        return refused(c, text);
    return printBill(c, bill.RefBillId, bill);
}

int cmdModify(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    int code = 0;
    const bool pending = dm.PendingOrders->FindBill(c.args.value(u"bill"_s)) != nullptr;
    TCustBillItem *bill = billArg(c, pending ? *dm.PendingOrders : *dm.Positions, code);
    if (!bill)
        return code;
    TProductItem *product = liveProduct(c, bill->Symbol, code);
    if (!product)
        return code;
    bool stopOk = true, limitOk = true;
    const double stop = c.args.real(u"stop"_s, bill->Stop, &stopOk);
    const double limit = c.args.real(u"limit"_s, bill->Limit, &limitOk);
    if (!stopOk || !limitOk)
        return c.fail(ClientSession::Usage, u"--stop and --limit take prices"_s);
    TCustBillItem changed;
    bool unchanged = false;
    const OrderRules::Result rules =
        pending ? OrderRules::BuildPendingChange(*bill, *product, stop, limit, changed,
                                                 dm.Resources.get())
                : OrderRules::BuildStopLimitChange(*bill, *product, stop, limit, changed, unchanged,
                                                   dm.Resources.get());
    if (!rules.ok)
        return refused(c, rules.text);
    if (pending && c.args.has(u"price"_s)) {
        const double price = c.args.real(u"price"_s, 0);
        const OrderRules::Result entry =
            OrderRules::CheckEntryPrice(*bill, *product, price, dm.Resources.get());
        if (!entry.ok)
            return refused(c, entry.text);
        changed.OpenPrice = price;
        unchanged = false;
    }
    if (unchanged)
        return printBill(c, bill->BillId, *bill);
    QString text;
    if (!dm.Trading->ModifyBill(changed, text))
        return refused(c, text);
    return printBill(c, changed.BillId, changed);
}

int cmdCancel(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    int code = 0;
    TCustBillItem *order = billArg(c, *dm.PendingOrders, code);
    if (!order)
        return code;
    QString text;
    if (!dm.Trading->CancelBill(*order, text))
        return refused(c, text);
    return printBill(c, order->BillId, *order);
}
