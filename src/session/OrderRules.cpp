#include "session/OrderRules.h"

#include "foundation/CheckedInt.h"
#include "foundation/ToolsNumbers.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace OrderRules {

namespace {

const QString ClassId = u"TOrderRules"_s;

QString text(TSYSResources *texts, const QString &resId, const QString &fallback)
{
    return texts ? texts->GetText(ClassId, resId, fallback) : fallback;
}

Result fail(TSYSResources *texts, const QString &field, const QString &resId,
            const QString &fallback, const QString &arg = QString())
{
    QString message = text(texts, resId, fallback);
    if (!arg.isNull())
        message = message.arg(arg);
    return {false, field, message};
}

qint64 scaled(double value, int digits)
{
    return checkedInt<qint64>(std::round(value * std::pow(10.0, digits)));
}

double unitOf(int digits)
{
    return std::pow(10.0, -digits);
}

// Half-to-even at digits decimals.
double roundEven(double value, int digits)
{
    const double factor = std::pow(10.0, digits);
    return std::nearbyint(value * factor) / factor;
}

Result checkPrice(const PriceBound &bound, double price, int digits, const QString &field,
                  TSYSResources *texts)
{
    if (Accepts(bound, price, digits))
        return {};
    const QString fallback = field == u"Stop"_s    ? u"止损价必须 %1"_s
                             : field == u"Limit"_s ? u"止盈价必须 %1"_s
                                                   : u"挂单价必须 %1"_s;
    return fail(texts, field, field + u"Bound"_s, fallback, BoundHint(bound, digits));
}

Result checkQuote(const TProductItem &product, TSYSResources *texts)
{
    if (product.State != 1)
        return fail(texts, QString(), u"NotTradable"_s, u"该商品不能交易."_s);
    if (product.Bid <= 0 || product.Ask <= 0)
        return fail(texts, QString(), u"NoQuote"_s, u"该商品尚无报价，请稍后再试."_s);
    return {};
}

// Stop and limit of a pending order against its entry price.
Result checkPendingLevels(const TCustBillItem &order, const TProductItem &product, double stop,
                          double limit, TSYSResources *texts)
{
    if (Result r = checkPrice(PendingOrderBound(order, product, true), stop, product.Digit,
                              u"Stop"_s, texts);
        !r.ok)
        return r;
    return checkPrice(PendingOrderBound(order, product, false), limit, product.Digit, u"Limit"_s,
                      texts);
}

} // namespace

bool KindIsSell(PendingKind kind)
{
    return kind == PendingKind::SellEL || kind == PendingKind::SellES;
}

QString KindStype(PendingKind kind)
{
    return kind == PendingKind::SellES || kind == PendingKind::BuyES ? u"ES"_s : u"EL"_s;
}

PendingKind KindOf(int itype, const QString &stype)
{
    const bool limit = stype.compare(u"EL"_s, Qt::CaseInsensitive) == 0;
    if (itype != 0)
        return limit ? PendingKind::BuyEL : PendingKind::BuyES;
    return limit ? PendingKind::SellEL : PendingKind::SellES;
}

const QList<int> &LotSteps()
{
    static const QList<int> steps = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 15,
                                     20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 100};
    return steps;
}

QList<QtyChoice> QuantityChoices(const QString &qtyList, double lotFactor, int maximum)
{
    QList<int> numbers;
    if (!qtyList.trimmed().isEmpty()) {
        QStringList pieces;
        FillTextList(qtyList, u";"_s, pieces, maximum, false);
        for (const QString &piece : std::as_const(pieces))
            numbers << piece.trimmed().toInt();
    } else {
        for (const int step : LotSteps()) {
            if (maximum != 0 && step > maximum)
                break;
            numbers << step;
        }
    }
    QList<QtyChoice> choices;
    for (const int n : std::as_const(numbers)) {
        const double lots = n * lotFactor;
        const int decimals = lots < 0.1 ? 2 : (lots > 9 ? 0 : 1);
        choices.append({n, FormatAmount(decimals, true, QString(), lots)});
    }
    return choices;
}

qsizetype DefaultChoice(const QList<QtyChoice> &choices, int wantedSteps)
{
    for (qsizetype i = 0; i < choices.size(); ++i)
        if (choices[i].steps == wantedSteps)
            return i;
    return choices.isEmpty() ? -1 : 0;
}

double LotFactor(const TCustomerItem &customer)
{
    return customer.UnitSize / 100000.0;
}

bool Accepts(const PriceBound &bound, double price, int digits)
{
    if (price == 0)
        return true;
    if (!std::isfinite(price) || price < 0 || !std::isfinite(bound.Price))
        return false;
    const qint64 p = scaled(price, digits);
    const qint64 b = scaled(bound.Price, digits);
    return bound.Comparison == PriceBound::GreaterEqual ? p >= b : p <= b;
}

QString BoundHint(const PriceBound &bound, int digits)
{
    return bound.compareText() + FormatAmount(digits, false, QString(), bound.Price);
}

Result BuildNewOrder(const TProductItem &product, const TCustomerItem &customer,
                     const NewOrder &order, TCustBillItem &bill, TSYSResources *texts)
{
    if (Result r = checkQuote(product, texts); !r.ok)
        return r;
    const double factor = LotFactor(customer);
    if (factor <= 0 || customer.Leverage <= 0)
        return fail(texts, QString(), u"BadAccount"_s, u"账户的合约单位或杠杆为 0，不能下单."_s);
    if (order.qtySteps <= 0)
        return fail(texts, u"Qty"_s, u"BadQty"_s, u"交易数量必须大于 0."_s);
    const bool sell = order.pending ? KindIsSell(order.kind) : order.side == 0;
    if (!order.pending && order.side != 0 && order.side != 1)
        return fail(texts, QString(), u"BadSide"_s, u"买卖方向无效."_s);
    bill.Symbol = product.Symbol;
    bill.CustId = customer.CustId;
    bill.dUnit = product.dUnit;
    bill.UnitSize = checkedInt<qint32>(factor * product.DAmount);
    bill.Leverage = customer.Leverage;
    bill.Qty = order.qtySteps;
    bill.Amount = bill.Qty * bill.UnitSize;
    bill.itype = sell ? TCustBillItem::Sell : TCustBillItem::Buy;
    const int digits = product.Digit;
    if (!order.pending) {
        bill.stype = u"MO"_s;
        bill.OpenPrice = QuotePrice(product, sell);
        bill.ClosePrice = QuotePrice(product, !sell);
        const double direction = sell ? 1 : -1;
        bill.Stop = order.stopPrice != 0    ? order.stopPrice
                    : order.stopOffset != 0 ? bill.OpenPrice + direction * order.stopOffset
                                            : 0;
        bill.Limit = order.limitPrice != 0    ? order.limitPrice
                     : order.limitOffset != 0 ? bill.OpenPrice - direction * order.limitOffset
                                              : 0;
        bill.State = TCustBillItem::OpenPosition;
        if (Result r = checkPrice(NewOrderStopLimitBound(product, sell, true), bill.Stop, digits,
                                  u"Stop"_s, texts);
            !r.ok)
            return r;
        if (Result r = checkPrice(NewOrderStopLimitBound(product, sell, false), bill.Limit, digits,
                                  u"Limit"_s, texts);
            !r.ok)
            return r;
    } else {
        bill.stype = KindStype(order.kind);
        const bool entryStop = bill.stype == u"ES"_s;
        bill.OpenPrice = order.entryPrice;
        bill.Price = QuotePrice(product, sell);
        bill.Stop = order.stopPrice;
        bill.Limit = order.limitPrice;
        bill.State = TCustBillItem::PendingOrder;
        if (order.entryPrice == 0)
            return fail(texts, u"OpenPrice"_s, u"NoEntryPrice"_s, u"请输入挂单价格."_s);
        if (Result r = checkPrice(PendingPriceBound(product, sell, entryStop), bill.OpenPrice,
                                  digits, u"OpenPrice"_s, texts);
            !r.ok)
            return r;
        if (Result r = checkPendingLevels(bill, product, bill.Stop, bill.Limit, texts); !r.ok)
            return r;
    }
    bill.PointValue = bill.Amount * bill.dUnit * product.Rate;
    bill.usedMrg = bill.Amount / double(bill.Leverage) * product.MRate;
    return {};
}

Result BuildClose(const TCustBillItem &position, int qtySteps, TCustBillItem &bill,
                  TSYSResources *texts)
{
    const int open = position.Qty - position.CloseQty;
    if (qtySteps <= 0 || qtySteps > open)
        return fail(texts, u"Qty"_s, u"CloseQty"_s, u"平仓数量必须在 1 到 %1 之间."_s,
                    QString::number(open));
    position.AssignTo(bill);
    bill.FId = 0;
    bill.BillId.clear();
    bill.stype = u"CT"_s;
    bill.itype = position.isBuy() ? TCustBillItem::Sell : TCustBillItem::Buy;
    bill.Qty = qtySteps;
    bill.CloseQty = 0;
    bill.Amount = bill.Qty * bill.UnitSize;
    bill.CloseAmount = 0;
    bill.RefBillId = position.BillId;
    return {};
}

Result BuildStopLimitChange(const TCustBillItem &position, const TProductItem &product, double stop,
                            double limit, TCustBillItem &bill, bool &unchanged,
                            TSYSResources *texts)
{
    unchanged = stop == position.Stop && limit == position.Limit;
    if (unchanged)
        return {};
    const bool sell = !position.isBuy();
    if (stop != position.Stop) {
        if (Result r = checkPrice(PositionStopLimitBound(product, sell, true), stop, product.Digit,
                                  u"Stop"_s, texts);
            !r.ok)
            return r;
    }
    if (limit != position.Limit) {
        if (Result r = checkPrice(PositionStopLimitBound(product, sell, false), limit,
                                  product.Digit, u"Limit"_s, texts);
            !r.ok)
            return r;
    }
    position.AssignTo(bill);
    bill.Stop = stop;
    bill.Limit = limit;
    return {};
}

PriceBound PendingOrderBound(const TCustBillItem &order, const TProductItem &product, bool stop)
{
    const bool sell = !order.isBuy();
    const int pips = stop ? product.StopPips : product.LimitPips;
    const double offset = pips * unitOf(product.Digit);
    // Sell: stop above, limit below the entry price; buy the other way round.
    const bool above = sell == stop;
    const double price = roundEven(order.OpenPrice + (above ? offset : -offset), product.Digit);
    return {price, above ? PriceBound::GreaterEqual : PriceBound::LessEqual};
}

Result BuildPendingChange(const TCustBillItem &order, const TProductItem &product, double stop,
                          double limit, TCustBillItem &bill, TSYSResources *texts)
{
    return BuildPendingChange(order, product, order.OpenPrice, stop, limit, bill, texts);
}

Result BuildPendingChange(const TCustBillItem &order, const TProductItem &product, double entry,
                          double stop, double limit, TCustBillItem &bill, TSYSResources *texts)
{
    // An unchanged entry is not checked again: the market may have come near it,
    // and a stop or limit change is still the trader's to ask.
    const bool moved = !std::isfinite(entry) ||
                       scaled(entry, product.Digit) != scaled(order.OpenPrice, product.Digit);
    if (moved) {
        if (Result r = CheckEntryPrice(order, product, entry, texts); !r.ok)
            return r;
    }
    TCustBillItem changed;
    order.AssignTo(changed);
    if (moved)
        changed.OpenPrice = entry;
    if (Result r = checkPendingLevels(changed, product, stop, limit, texts); !r.ok)
        return r;
    changed.AssignTo(bill);
    bill.Stop = stop;
    bill.Limit = limit;
    return {};
}

Result CheckEntryPrice(const TCustBillItem &order, const TProductItem &product, double price,
                       TSYSResources *texts)
{
    if (price <= 0)
        return fail(texts, u"OpenPrice"_s, u"NoEntryPrice"_s, u"请输入挂单价格."_s);
    if (Result r = checkQuote(product, texts); !r.ok)
        return r;
    const bool entryStop = order.stype.compare(u"ES"_s, Qt::CaseInsensitive) == 0;
    return checkPrice(PendingPriceBound(product, !order.isBuy(), entryStop), price, product.Digit,
                      u"OpenPrice"_s, texts);
}

} // namespace OrderRules
