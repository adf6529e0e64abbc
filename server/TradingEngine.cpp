#include "TradingEngine.h"

#include "AccountBook.h"
#include "DecodeRecord.h"
#include "OrderChecks.h"
#include "OrderLevels.h"
#include "ServerErrorIds.h"
#include "ServerStore.h"
#include "foundation/CheckedInt.h"
#include "foundation/SameId.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsText.h"
#include "foundation/USysDebugLog.h"
#include "model/ModelMath.h"
#include "model/ProductPriceBounds.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"

#include <QSet>
#include <cmath>

using namespace Qt::StringLiterals;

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

double TradingEngine::LotsOf(const TProductItem &product, qint32 amount)
{
    return product.DAmount > 0 ? double(amount) / product.DAmount : 0;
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
    return roundToCents((cp ? cp->Comm : product.Comm) * LotsOf(product, amount));
}

QString TradingEngine::nextBillId(const TCustomerItem &customer)
{
    const TCompanyItem *comp = m_book.company(customer.CompId);
    const QString prefix = comp && !comp->OrderIdPrefix.isEmpty() ? comp->OrderIdPrefix : u"B"_s;
    const qint64 number = m_store.nextNumber(u"bill"_s);
    return number > 0 ? prefix + u"%1"_s.arg(number, 9, 10, QChar(u'0')) : QString();
}

TradeResult TradingEngine::openBill(const QString &custId, const TCustBillItem &order)
{
    TCustomerItem *c = m_book.customer(custId);
    if (!c || !SameId(order.CustId, custId))
        return TradeResult::refused(ErrorIds::InvalidAccount);
    const bool market = order.stype == "MO"_L1;
    if (!market && order.stype != "EL"_L1 && order.stype != "ES"_L1)
        return TradeResult::refused(ErrorIds::UnknownTradeType);
    TProductItem *p = m_products.FindProduct(order.Symbol);
    const bool tradable = p && m_book.compParams().CanTradeSymbol(c->CompId, p->Symbol);
    if (const quint16 error = OrderChecks::NewOrder(order, p, tradable, market))
        return TradeResult::refused(error);
    // The contract size of one quantity step, as the order dialog makes it.
    const auto unitSize = checkedInt<qint32>(c->UnitSize / 100000.0 * p->DAmount + 1e-9);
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
    if (bill.BillId.isEmpty())
        return TradeResult::refused(ServerErrorIds::CannotStore);
    bill.dtOpen = m_book.serverNow();
    bill.State = market ? TCustBillItem::OpenPosition : TCustBillItem::PendingOrder;
    TCustBills &list = market ? m_positions : m_pending;
    TCustBillItem *added = list.Add();
    bill.AssignTo(*added);
    list.Revalue(*added);
    added->FId = int(m_store.nextNumber(u"billrow"_s));
    m_store.put(ServerStore::Keyed::Bills, added->BillId, added->encoded());
    log(*added, market ? u"开仓"_s : u"委托"_s, added->OpenPrice);
    pushBill(market ? MessageCodes::PositionsDelta : MessageCodes::PendingDelta, *added);
    pushCustomer(c->CustId);
    const QString id = added->BillId;
    if (market)
        checkStopOut(c->CustId, forceSellLevel());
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
    if (!SameId(bill->CustId, custId))
        return TradeResult::refused(ErrorIds::InvalidAccount);
    const TProductItem *p = m_products.FindProduct(bill->Symbol);
    if (!p || p->Bid <= 0)
        return TradeResult::refused(ErrorIds::TradeImpossible);
    const qint32 open = bill->Qty - bill->CloseQty;
    if (order.Qty < 0 || order.Qty > open)
        return TradeResult::refused(ErrorIds::InvalidQuantity);
    const double quote = QuotePrice(*p, bill->isBuy());
    if (order.ClosePrice > 0 &&
        std::abs(order.ClosePrice - quote) >
            OrderChecks::MaxDeviationPips(*p) * p->dUnit + OrderChecks::PriceEpsilon)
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
    if (!SameId(bill.CustId, custId))
        return TradeResult::refused(ErrorIds::InvalidAccount);
    m_pending.Delete(row);
    bill.State = CancelledState;
    m_store.remove(ServerStore::Keyed::Bills, bill.BillId);
    log(bill, u"撤单"_s, bill.OpenPrice);
    pushBill(MessageCodes::PendingDelta, bill);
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
    if (!SameId(bill->CustId, custId))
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
    pushBill(isPosition ? MessageCodes::PositionsDelta : MessageCodes::PendingDelta, *bill);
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
    m_positions.BillChanged(bill);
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
    pushBill(MessageCodes::PositionsDelta, copy);
    Q_EMIT push(c->CustId, MessageCodes::HistoryDelta, h.encoded());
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
        pushBill(MessageCodes::PendingDelta, bill);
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
    pushBill(MessageCodes::PendingDelta, *added);
    pushBill(MessageCodes::PositionsDelta, *added);
    pushCustomer(c->CustId);
}
