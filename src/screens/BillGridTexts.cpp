#include "screens/BillGridTexts.h"

#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsTime.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"

using namespace Qt::StringLiterals;

namespace BillGridTexts {

namespace {

int digitsOf(const TProductItem &product)
{
    return qBound(0, product.Digit, 10);
}

QString price(const TProductItem &product, double value, bool blankIfZero)
{
    return FormatPrice(digitsOf(product), blankIfZero, QString(), value);
}

QString moneyPrice(const TProductItem &product, double value, bool blankIfZero)
{
    return FormatAmount(digitsOf(product), blankIfZero, QString(), value);
}

QString money(double value, bool blankIfZero = false)
{
    return FormatAmount(2, blankIfZero, QString(), value);
}

double lotsOf(const TProductItem &product, double amount)
{
    return product.DAmount != 0 ? amount / product.DAmount : 0;
}

} // namespace

QString AmountLots(const TProductItem &product, double amount)
{
    return LotsText(lotsOf(product, amount), false);
}

QString OpenTimeText(double t)
{
    return t == 0 ? QString() : FormatDateTimeSep(u"yyyy/mm/dd hh:nn:ss"_s, u'.', t);
}

QString HistoryTimeText(double t)
{
    return FormatDateTimeSepShort(u"yyyy/mm/dd hh:nn"_s, u'.', t);
}

QString PositionClosePrice(double closePrice, int digits)
{
    return FormatPrice(qBound(0, digits, 10), true, QString(), closePrice);
}

QString PositionMargin(double usedMargin)
{
    return money(usedMargin);
}

QString PositionProfit(double profit)
{
    return money(profit);
}

QStringList PositionRow(const TCustBillItem &b, const TProductItem &p, const QString &sellWord,
                        const QString &buyWord)
{
    return {b.BillId,
            p.sName,
            b.itype == 0 ? sellWord : buyWord,
            LotsText(lotsOf(p, double(b.Amount) - b.CloseAmount), false),
            price(p, b.OpenPrice, false),
            PositionClosePrice(b.ClosePrice, p.Digit),
            price(p, b.Stop, true),
            price(p, b.Limit, true),
            PositionMargin(b.usedMrg),
            PositionProfit(b.MTMpl),
            money(b.Comm, true),
            money(b.Prms, true),
            OpenTimeText(b.dtOpen)};
}

QStringList PendingRow(const TCustBillItem &b, const TProductItem &p, const QString &kindText)
{
    QStringList row(Columns);
    row[0] = b.BillId;
    row[1] = p.sName;
    row[2] = kindText;
    row[3] = LotsText(lotsOf(p, double(b.Amount) - b.CloseAmount), false);
    row[4] = price(p, b.OpenPrice, false);
    row[6] = price(p, b.Stop, true);
    row[7] = price(p, b.Limit, true);
    row[12] = OpenTimeText(b.dtOpen);
    return row;
}

QStringList HistoryRow(const TCustHistoryItem &h, const TProductItem &p, const QString &sellWord,
                       const QString &buyWord)
{
    return {h.OPENBILLID,
            p.sName,
            h.ITYPE == 0 ? sellWord : buyWord,
            LotsText(lotsOf(p, h.AMOUNT), true),
            HistoryTimeText(h.OPENDT),
            moneyPrice(p, h.OPENPRICE, false),
            moneyPrice(p, h.Stop, true),
            moneyPrice(p, h.Limit, true),
            HistoryTimeText(h.CLOSEDT),
            moneyPrice(p, h.CLOSEPRICE, true),
            money(h.MTMPL),
            money(h.Comm, true),
            money(h.Prms, true)};
}

QStringList AccountValues(const TCustomerItem &c)
{
    return {c.FirstName,
            money(c.Balance),
            money(c.Equity),
            money(c.MTMpl),
            money(c.usedMrg),
            money(c.usblMrg),
            money(c.RiskRatio()) + u"%"_s};
}

} // namespace BillGridTexts

QString BillGridTexts::CloseReasonKey(const TCustHistoryItem &trade)
{
    // The server's own words for its closes.
    if (trade.reserved_3 == u"止损平仓"_s)
        return u"sl"_s;
    if (trade.reserved_3 == u"止盈平仓"_s)
        return u"tp"_s;
    if (trade.reserved_3 == u"强制平仓"_s)
        return u"so"_s;
    return u"manual"_s;
}
