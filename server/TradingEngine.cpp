#include "TradingEngine.h"

#include "AccountBook.h"
#include "DecodeRecord.h"
#include "ErrorIds.h"
#include "OrderLevels.h"
#include "ServerStore.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsUtils.h"
#include "foundation/USysDebugLog.h"
#include "model/ModelMath.h"
#include "model/ProductPriceBounds.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"

#include <QSet>
#include <QtEndian>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A small tolerance so that a price exactly on its bound passes.
constexpr double PriceEpsilon = 1e-9;

double lotsOf(const TProductItem &product, qint32 amount)
{
    return product.DAmount > 0 ? double(amount) / product.DAmount : 0;
}

} // namespace

QByteArray TradeResult::encoded() const
{
    QByteArray body(24, '\0');
    const QByteArray id = toCp936(billId).left(19);
    std::copy(id.begin(), id.end(), body.begin());
    qToLittleEndian<quint16>(status, body.data() + 20);
    qToLittleEndian<quint16>(errorId, body.data() + 22);
    return body;
}

TradingEngine::TradingEngine(ServerStore &store, AccountBook &book, TProducts &products,
                             QObject *parent)
    : QObject(parent), m_store(store), m_book(book), m_products(products)
{
    m_positions.Products = &m_products;
    m_pending.Products = &m_products;
    m_positions.SysParams = &m_book.sysParams();
    m_pending.SysParams = &m_book.sysParams();
    m_book.setBillLists(&m_positions, &m_pending);
}

TradingEngine::~TradingEngine() = default;

bool TradingEngine::load(QString &error)
{
    m_positions.Clear();
    m_pending.Clear();
    const bool ok = m_store.forEach(ServerStore::Keyed::Bills, [this](const QByteArray &rec) {
        TCustBillItem bill;
        if (!decodeRecord(bill, rec))
            return;
        TCustBills &list = bill.State == TCustBillItem::OpenPosition ? m_positions : m_pending;
        TCustBillItem *added = list.Add();
        bill.AssignTo(*added);
        list.Revalue(*added);
    });
    if (!ok)
        error = u"the bills cannot be read"_s;
    for (qsizetype i = 0; i < m_book.customers().Count(); ++i)
        m_book.customers().at(i)->Recalc();
    return ok;
}

int TradingEngine::maxDeviationPips(const TProductItem &product)
{
    return std::max(20, 4 * product.Pips);
}

int TradingEngine::forceSellLevel() const
{
    return m_book.sysParams().ParamInt(u"Account_ForceSell"_s, 70);
}

double TradingEngine::marginOf(const TCustomerItem &customer, const TProductItem &product,
                               qint32 amount) const
{
    // As the order dialog computes it: Amount / Leverage x MRate.
    const int leverage = customer.Leverage > 0 ? customer.Leverage : 1;
    return roundToCents(double(amount) / leverage * product.MRate);
}

double TradingEngine::commissionOf(const TCustomerItem &customer, const TProductItem &product,
                                   qint32 amount) const
{
    const TCompParamItem *cp = m_book.compParams().FindCompParam(customer.CompId, product.Symbol);
    return roundToCents((cp ? cp->Comm : product.Comm) * lotsOf(product, amount));
}

QString TradingEngine::nextBillId(const TCustomerItem &customer)
{
    const TCompanyItem *comp = m_book.company(customer.CompId);
    const QString prefix = comp && !comp->OrderIdPrefix.isEmpty() ? comp->OrderIdPrefix : u"B"_s;
    return prefix + u"%1"_s.arg(m_store.nextNumber(u"bill"_s), 9, 10, QChar(u'0'));
}

TradeResult TradingEngine::checkNewOrder(const TCustomerItem &customer, const TCustBillItem &order,
                                         const TProductItem *p, bool market) const
{
    if (!p || p->State != 1 || p->CanTrade != 1 ||
        !m_book.compParams().CanTradeSymbol(customer.CompId, p->Symbol))
        return TradeResult::refused(ErrorIds::InvalidProduct);
    if (p->Bid <= 0 || p->Ask <= 0)
        return TradeResult::refused(ErrorIds::TradeImpossible);
    if (order.itype != TCustBillItem::Sell && order.itype != TCustBillItem::Buy)
        return TradeResult::refused(ErrorIds::UnknownTradeType);
    if (order.Qty <= 0)
        return TradeResult::refused(ErrorIds::InvalidQuantity);
    if (order.Qty > MaxQty)
        return TradeResult::refused(ErrorIds::LimitExceeded);
    if (const quint16 error = OrderLevels::PriceFields(order))
        return TradeResult::refused(error);
    const bool sell = order.itype == TCustBillItem::Sell;
    if (market) {
        const double quote = QuotePrice(*p, sell);
        if (order.Price > 0 &&
            std::abs(order.Price - quote) > maxDeviationPips(*p) * p->dUnit + PriceEpsilon)
            return TradeResult::refused(ErrorIds::PriceChanged);
        const quint16 error = OrderLevels::MarketLevels(*p, sell, order.Stop, order.Limit);
        return error ? TradeResult::refused(error) : TradeResult::done(QString());
    }
    const quint16 error = OrderLevels::PendingLevels(*p, sell, order.stype == "ES"_L1,
                                                     order.OpenPrice, order.Stop, order.Limit);
    return error ? TradeResult::refused(error) : TradeResult::done(QString());
}

TradeResult TradingEngine::openBill(const QString &custId, const TCustBillItem &order)
{
    TCustomerItem *c = m_book.customer(custId);
    if (!c || order.CustId.compare(custId, Qt::CaseInsensitive) != 0)
        return TradeResult::refused(ErrorIds::InvalidAccount);
    const bool market = order.stype == "MO"_L1;
    if (!market && order.stype != "EL"_L1 && order.stype != "ES"_L1)
        return TradeResult::refused(ErrorIds::UnknownTradeType);
    TProductItem *p = m_products.FindProduct(order.Symbol);
    const TradeResult check = checkNewOrder(*c, order, p, market);
    if (!check.ok())
        return check;
    // The contract size of one quantity step, as the order dialog makes it.
    const qint32 unitSize = qint32(c->UnitSize / 100000.0 * p->DAmount + 1e-9);
    if (unitSize <= 0)
        return TradeResult::refused(ErrorIds::InvalidQuantity);
    TCustBillItem bill;
    bill.CustId = c->CustId;
    bill.CustName = c->FirstName + c->LastName;
    bill.CompId = c->CompId;
    bill.Symbol = p->Symbol;
    bill.itype = order.itype;
    bill.stype = order.stype;
    bill.Qty = order.Qty;
    bill.UnitSize = unitSize;
    bill.Amount = order.Qty * unitSize;
    bill.dUnit = p->dUnit;
    bill.Leverage = c->Leverage;
    bill.Price = order.Price;
    bill.Stop = order.Stop;
    bill.Limit = order.Limit;
    bill.StopMPips = order.StopMPips;
    bill.AlertAlias = order.AlertAlias;
    bill.AlertEmail = order.AlertEmail;
    bill.validDt = order.validDt;
    bill.OpenPrice = market ? QuotePrice(*p, bill.itype == TCustBillItem::Sell) : order.OpenPrice;
    bill.usedMrg = marginOf(*c, *p, bill.Amount);
    bill.Comm = commissionOf(*c, *p, bill.Amount);
    c->Recalc();
    if (c->usblMrg + bill.Comm - bill.usedMrg < 0)
        return TradeResult::refused(ErrorIds::NoMargin);
    bill.BillId = nextBillId(*c);
    bill.dtOpen = m_book.serverNow();
    bill.State = market ? TCustBillItem::OpenPosition : TCustBillItem::PendingOrder;
    TCustBills &list = market ? m_positions : m_pending;
    TCustBillItem *added = list.Add();
    bill.AssignTo(*added);
    list.Revalue(*added);
    added->FId = int(m_store.nextNumber(u"billrow"_s));
    m_store.put(ServerStore::Keyed::Bills, added->BillId, added->encoded());
    log(*added, market ? u"开仓"_s : u"委托"_s, added->OpenPrice);
    pushBill(market ? 5105 : 5106, *added);
    pushCustomer(c->CustId);
    const QString id = added->BillId;
    if (market)
        checkStopOut(c->CustId);
    return TradeResult::done(id);
}

TradeResult TradingEngine::closeBill(const QString &custId, const TCustBillItem &order)
{
    const QString id = order.RefBillId.isEmpty() ? order.BillId : order.RefBillId;
    if (TrimText(id).isEmpty())
        return TradeResult::refused(ErrorIds::OrderIdEmpty);
    TCustBillItem *bill = m_positions.FindBill(id);
    if (!bill)
        return TradeResult::refused(ErrorIds::OrderClosed);
    if (bill->CustId.compare(custId, Qt::CaseInsensitive) != 0)
        return TradeResult::refused(ErrorIds::InvalidAccount);
    const TProductItem *p = m_products.FindProduct(bill->Symbol);
    if (!p || p->Bid <= 0)
        return TradeResult::refused(ErrorIds::TradeImpossible);
    const qint32 open = bill->Qty - bill->CloseQty;
    if (order.Qty < 0 || order.Qty > open)
        return TradeResult::refused(ErrorIds::InvalidQuantity);
    const double quote = QuotePrice(*p, bill->isBuy());
    if (order.ClosePrice > 0 &&
        std::abs(order.ClosePrice - quote) > maxDeviationPips(*p) * p->dUnit + PriceEpsilon)
        return TradeResult::refused(ErrorIds::PriceChanged);
    const QString billId = bill->BillId;
    closePart(*bill, order.Qty == 0 ? open : order.Qty, u"平仓"_s);
    return TradeResult::done(billId);
}

TradeResult TradingEngine::cancelBill(const QString &custId, const TCustBillItem &order)
{
    if (TrimText(order.BillId).isEmpty())
        return TradeResult::refused(ErrorIds::OrderIdEmpty);
    const qsizetype row = m_pending.IndexOfBill(order.BillId);
    if (row < 0)
        return TradeResult::refused(ErrorIds::OrderGone);
    TCustBillItem bill;
    m_pending.at(row)->AssignTo(bill);
    if (bill.CustId.compare(custId, Qt::CaseInsensitive) != 0)
        return TradeResult::refused(ErrorIds::InvalidAccount);
    m_pending.Delete(row);
    bill.State = CancelledState;
    m_store.remove(ServerStore::Keyed::Bills, bill.BillId);
    log(bill, u"撤单"_s, bill.OpenPrice);
    pushBill(5106, bill);
    pushCustomer(bill.CustId);
    return TradeResult::done(bill.BillId);
}

TradeResult TradingEngine::modifyBill(const QString &custId, const TCustBillItem &order)
{
    if (TrimText(order.BillId).isEmpty())
        return TradeResult::refused(ErrorIds::OrderIdEmpty);
    const bool isPosition = m_positions.FindBill(order.BillId) != nullptr;
    TCustBills &list = isPosition ? m_positions : m_pending;
    TCustBillItem *bill = list.FindBill(order.BillId);
    if (!bill)
        return TradeResult::refused(ErrorIds::OrderGone);
    if (bill->CustId.compare(custId, Qt::CaseInsensitive) != 0)
        return TradeResult::refused(ErrorIds::InvalidAccount);
    const TProductItem *p = m_products.FindProduct(bill->Symbol);
    if (!p || p->Bid <= 0)
        return TradeResult::refused(ErrorIds::TradeImpossible);
    const bool sell = !bill->isBuy();
    const double open = order.OpenPrice > 0 && !isPosition ? order.OpenPrice : bill->OpenPrice;
    quint16 error = OrderLevels::PriceFields(order);
    if (!error)
        error = isPosition ? OrderLevels::PositionLevels(*p, sell, order.Stop, order.Limit,
                                                         bill->Stop, bill->Limit)
                           : OrderLevels::PendingLevels(*p, sell, bill->stype == "ES"_L1, open,
                                                        order.Stop, order.Limit);
    if (error)
        return TradeResult::refused(error);
    bill->OpenPrice = open;
    bill->Stop = order.Stop;
    bill->Limit = order.Limit;
    list.Revalue(*bill);
    m_store.put(ServerStore::Keyed::Bills, bill->BillId, bill->encoded());
    log(*bill, u"修改"_s, open);
    pushBill(isPosition ? 5105 : 5106, *bill);
    return TradeResult::done(bill->BillId);
}

void TradingEngine::closePart(TCustBillItem &bill, qint32 qty, const QString &reason)
{
    TCustomerItem *c = m_book.customer(bill.CustId);
    const TProductItem *p = m_products.FindProduct(bill.Symbol);
    if (!c || !p)
        return;
    m_positions.Revalue(bill);
    const qint32 openQty = bill.Qty - bill.CloseQty;
    const qint32 openAmount = bill.Amount - bill.CloseAmount;
    const bool whole = qty >= openQty;
    const qint32 amount = whole ? openAmount : qty * bill.UnitSize;
    const double share = openAmount > 0 ? double(amount) / openAmount : 1;
    const double closePrice = bill.ClosePrice;
    const double diff = bill.isBuy() ? closePrice - bill.OpenPrice : bill.OpenPrice - closePrice;
    TCustHistoryItem h;
    h.OPENBILLID = bill.BillId;
    h.CLOSEBILLID = nextBillId(*c);
    h.CUSTID = bill.CustId;
    h.SYMBOL = bill.Symbol;
    h.ITYPE = bill.itype;
    h.QTY = whole ? openQty : qty;
    h.DUNIT = bill.dUnit;
    h.UNITSIZE = bill.UnitSize;
    h.AMOUNT = amount;
    h.OPENPRICE = bill.OpenPrice;
    h.OPENDT = bill.dtOpen;
    h.CLOSEPRICE = closePrice;
    h.CLOSEDT = m_book.serverNow();
    h.Stop = bill.Stop;
    h.Limit = bill.Limit;
    h.PIPS = roundToDecimals(diff / bill.dUnit, 0);
    h.MTMPL = roundToCents(amount * p->Rate * diff);
    h.Comm = whole ? bill.Comm : roundToCents(bill.Comm * share);
    h.Prms = whole ? bill.Prms : roundToCents(bill.Prms * share);
    h.Netpl = roundToCents(h.MTMPL + h.Comm + h.Prms);
    h.LEVERAGE = bill.Leverage;
    h.STATE = ClosedState;
    h.CustName = bill.CustName;
    h.CompId = bill.CompId;
    h.reserved_3 = reason;
    bill.CloseQty += h.QTY;
    bill.CloseAmount += amount;
    bill.Comm = roundToCents(bill.Comm - h.Comm);
    bill.Prms = roundToCents(bill.Prms - h.Prms);
    bill.usedMrg = whole ? 0 : roundToCents(bill.usedMrg * (1 - share));
    m_positions.InvalidateIndex();
    TCustBillItem copy;
    bill.AssignTo(copy);
    if (whole) {
        copy.State = ClosedState;
        m_positions.DeleteBill(copy.BillId);
        m_store.remove(ServerStore::Keyed::Bills, copy.BillId);
    } else {
        m_positions.Revalue(bill);
        bill.AssignTo(copy);
        m_store.put(ServerStore::Keyed::Bills, copy.BillId, copy.encoded());
    }
    const qint64 row = m_store.append(ServerStore::Journal::History, h.CUSTID, h.CLOSEDT, {});
    h.FID = int(row);
    m_store.rewrite(ServerStore::Journal::History, row, h.encoded());
    m_book.book(*c, u"PL"_s, h.Netpl, copy.BillId, reason);
    log(copy, reason, closePrice);
    pushBill(5105, copy);
    Q_EMIT push(c->CustId, 5108, h.encoded());
    pushCustomer(c->CustId);
}

void TradingEngine::fillPending(TCustBillItem &order, const TProductItem &product)
{
    TCustomerItem *c = m_book.customer(order.CustId);
    if (!c)
        return;
    TCustBillItem bill;
    order.AssignTo(bill);
    m_pending.DeleteBill(bill.BillId);
    bill.OpenPrice = QuotePrice(product, !bill.isBuy());
    bill.usedMrg = marginOf(*c, product, bill.Amount);
    c->Recalc();
    if (c->usblMrg + bill.Comm - bill.usedMrg < 0) {
        // Not enough margin left when the market reached the order: it lapses.
        bill.State = CancelledState;
        m_store.remove(ServerStore::Keyed::Bills, bill.BillId);
        log(bill, u"保证金不足，委托取消"_s, bill.OpenPrice);
        pushBill(5106, bill);
        return;
    }
    bill.State = TCustBillItem::OpenPosition;
    bill.dtOpen = m_book.serverNow();
    TCustBillItem *added = m_positions.Add();
    bill.AssignTo(*added);
    m_positions.Revalue(*added);
    m_store.put(ServerStore::Keyed::Bills, added->BillId, added->encoded());
    log(*added, u"委托成交"_s, added->OpenPrice);
    // The pending list drops it (State 1), the positions take it.
    pushBill(5106, *added);
    pushBill(5105, *added);
    pushCustomer(c->CustId);
}

void TradingEngine::applyQuotes(const QList<TTickData> &ticks)
{
    // Triggers are checked against each quote of the batch, so a level crossed
    // and left again within one batch still counts; fills and closes then take
    // the current market price.
    QSet<QString> symbols;
    for (const TTickData &tick : ticks) {
        m_positions.ApplyTick(tick);
        m_pending.UpdateTick(tick);
        const QString symbol = tick.symbolText();
        checkTriggers(symbol, tick.Bid, tick.Ask);
        symbols.insert(symbol);
    }
    QSet<QString> customers;
    for (const QString &symbol : symbols)
        m_positions.ForEachBillOfSymbol(symbol, [&customers](const TCustBillItem &bill) {
            customers.insert(bill.CustId.toLower());
        });
    for (const QString &custId : customers)
        checkStopOut(custId);
}

void TradingEngine::checkTriggers(const QString &symbol, double bid, double ask)
{
    const TProductItem *p = m_products.FindProduct(symbol);
    if (!p || p->Bid <= 0)
        return;
    // Ids first: filling and closing change the lists being walked.
    QStringList fills;
    m_pending.ForEachBillOfSymbol(symbol, [&](const TCustBillItem &order) {
        const double market = order.isBuy() ? ask : bid;
        const bool limit = order.stype == "EL"_L1;
        const bool reached = order.isBuy() == limit ? market <= order.OpenPrice + PriceEpsilon
                                                    : market >= order.OpenPrice - PriceEpsilon;
        if (reached)
            fills.append(order.BillId);
    });
    for (const QString &id : fills)
        if (TCustBillItem *order = m_pending.FindBill(id))
            fillPending(*order, *p);
    QList<QPair<QString, QString>> closes;
    m_positions.ForEachBillOfSymbol(symbol, [&](const TCustBillItem &bill) {
        const bool buy = bill.isBuy();
        const double market = buy ? bid : ask;
        if (bill.Stop > 0 &&
            (buy ? market <= bill.Stop + PriceEpsilon : market >= bill.Stop - PriceEpsilon))
            closes.append({bill.BillId, u"止损平仓"_s});
        else if (bill.Limit > 0 &&
                 (buy ? market >= bill.Limit - PriceEpsilon : market <= bill.Limit + PriceEpsilon))
            closes.append({bill.BillId, u"止盈平仓"_s});
    });
    for (const auto &[id, reason] : closes)
        if (TCustBillItem *bill = m_positions.FindBill(id))
            closePart(*bill, bill->Qty - bill->CloseQty, reason);
}

void TradingEngine::checkStopOut(const QString &custId)
{
    TCustomerItem *c = m_book.customer(custId);
    if (!c)
        return;
    const int level = forceSellLevel();
    bool closed = false;
    for (c->Recalc(); c->usedMrg > 0 && c->RiskRatio() < level; c->Recalc()) {
        // The position losing most goes first.
        TCustBillItem *worst = nullptr;
        for (qsizetype i = 0; i < m_positions.Count(); ++i) {
            TCustBillItem *b = m_positions.at(i);
            if (b->CustId.compare(c->CustId, Qt::CaseInsensitive) == 0 &&
                (!worst || b->MTMpl < worst->MTMpl))
                worst = b;
        }
        if (!worst)
            break;
        closePart(*worst, worst->Qty - worst->CloseQty, u"强制平仓"_s);
        closed = true;
    }
    if (!closed)
        return;
    const QString text = u"您的账户风险率低于 %1%，系统已强制平仓。"_s.arg(level);
    for (const AccountBook::StoredMail &mail : m_book.mail(c->CustId, u"强制平仓通知"_s, text))
        Q_EMIT push(mail.custId, 6514, mail.record);
}

void TradingEngine::rollover()
{
    QSet<QString> customers;
    for (qsizetype i = 0; i < m_positions.Count(); ++i) {
        TCustBillItem &bill = *m_positions.at(i);
        const TProductItem *p = m_products.FindProduct(bill.Symbol);
        const TCustomerItem *c = m_book.customer(bill.CustId);
        if (!p || !c)
            continue;
        const TCompParamItem *cp = m_book.compParams().FindCompParam(c->CompId, p->Symbol);
        const double perLot =
            bill.isBuy() ? (cp ? cp->PrmBuy : p->PrmBuy) : (cp ? cp->PrmSell : p->PrmSell);
        const double premium = roundToCents(perLot * lotsOf(*p, bill.Amount - bill.CloseAmount));
        if (premium == 0)
            continue;
        bill.Prms = roundToCents(bill.Prms + premium);
        m_store.put(ServerStore::Keyed::Bills, bill.BillId, bill.encoded());
        log(bill, u"隔夜仓息"_s, premium);
        pushBill(5105, bill);
        customers.insert(bill.CustId.toLower());
    }
    m_positions.InvalidateIndex();
    for (const QString &custId : customers) {
        pushCustomer(custId);
        checkStopOut(custId);
    }
}

void TradingEngine::rolloverIfDue()
{
    const qint64 day = qint64(std::floor(m_book.serverNow()));
    const qint64 last = m_store.value(u"rollover_day"_s, 0);
    if (last == 0) {
        m_store.setValue(u"rollover_day"_s, day);
        return;
    }
    if (day <= last)
        return;
    m_store.setValue(u"rollover_day"_s, day);
    rollover();
}

void TradingEngine::log(const TCustBillItem &bill, const QString &message, double price)
{
    TCustTradeLogItem entry;
    entry.BILLID = bill.BillId;
    entry.CUSTID = bill.CustId;
    entry.SYMBOL = bill.Symbol;
    entry.ITYPE = bill.itype;
    entry.STYPE = bill.stype;
    entry.MESSAGE = message;
    entry.PRICE = price;
    entry.AMOUNT = bill.Amount - bill.CloseAmount;
    entry.DTOPEN = m_book.serverNow();
    entry.CustName = bill.CustName;
    entry.CompId = bill.CompId;
    const qint64 row =
        m_store.append(ServerStore::Journal::TradeLogs, bill.CustId, entry.DTOPEN, {});
    entry.FID = int(row);
    m_store.rewrite(ServerStore::Journal::TradeLogs, row, entry.encoded());
}

void TradingEngine::pushBill(quint16 code, const TCustBillItem &bill)
{
    Q_EMIT push(bill.CustId, code, bill.encoded());
}

void TradingEngine::pushCustomer(const QString &custId)
{
    TCustomerItem *c = m_book.customer(custId);
    if (!c)
        return;
    c->Recalc();
    m_book.saveCustomer(*c);
    Q_EMIT push(c->CustId, 301, c->encoded());
}
