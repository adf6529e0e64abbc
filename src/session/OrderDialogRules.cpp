#include "session/OrderDialogRules.h"

#include "foundation/ToolsNumbers.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace OrderRules {

namespace {

qint64 scaled(double value, int digits)
{
    return qint64(std::llround(value * std::pow(10.0, qBound(0, digits, 10))));
}

double rounded(double value, int digits)
{
    return double(scaled(value, digits)) / std::pow(10.0, qBound(0, digits, 10));
}

} // namespace

QString KindTextId(PendingKind kind)
{
    static const QString ids[] = {u"SellEL"_s, u"SellES"_s, u"BuyEL"_s, u"BuyES"_s};
    return ids[int(kind)];
}

QString KindDefaultText(PendingKind kind)
{
    static const QString texts[] = {u"卖出止盈"_s, u"卖出止损"_s, u"买入止盈"_s, u"买入止损"_s};
    return texts[int(kind)];
}

PriceBound KindEntryBound(const TProductItem &product, PendingKind kind)
{
    return PendingPriceBound(product, KindIsSell(kind), KindStype(kind) == u"ES"_s);
}

PendingKind KindForEntry(const TProductItem &product, double entry)
{
    return entry < product.Ask ? PendingKind::BuyEL : PendingKind::SellEL;
}

PriceBound KindLevelBound(const TProductItem &product, PendingKind kind, double entry, bool stop)
{
    TCustBillItem order;
    order.itype = KindIsSell(kind) ? TCustBillItem::Sell : TCustBillItem::Buy;
    order.OpenPrice = entry;
    return PendingOrderBound(order, product, stop);
}

SpinLimits MarketOffsetLimits(const TProductItem &product, bool stop)
{
    const double lower = (stop ? product.StopPips : product.LimitPips) * product.dUnit;
    return {lower, 20 * lower, lower, stop ? 1.0 : 0.1};
}

QString OffsetHint(const TProductItem &product, bool stop, const QString &prefix)
{
    const int pips = stop ? product.StopPips : product.LimitPips;
    if (pips == 0)
        return QString();
    return prefix +
           FormatPrice(qBound(0, product.Digit, 10), false, QString(), pips * product.dUnit);
}

double LevelFromOffset(double reference, bool sell, bool stop, double offset, int digits)
{
    if (offset == 0)
        return 0;
    const double direction = sell == stop ? 1 : -1;
    return rounded(reference + direction * std::abs(offset), digits);
}

double OffsetFromLevel(double reference, bool sell, bool stop, double level, int digits)
{
    if (level == 0)
        return 0;
    const double direction = sell == stop ? 1 : -1;
    return qMax(0.0, rounded(direction * (level - reference), digits));
}

double KindLevelOffset(const TProductItem &product, PendingKind kind, double entry, bool stop)
{
    return OffsetFromLevel(entry, KindIsSell(kind), stop,
                           KindLevelBound(product, kind, entry, stop).Price, product.Digit);
}

double SpinTarget(double value, int steps, double step, double bound, double lower, double upper,
                  int digits)
{
    const double next = value + steps * step;
    const qint64 n = scaled(next, digits);
    if (n == 0 || n == scaled(step, digits) || value == 0)
        return bound;
    double result = next;
    if (lower != 0 && result < lower)
        result = lower;
    if (upper != 0 && result > upper)
        result = upper;
    return result;
}

QString ReceiptFormat()
{
    return u"操作类型: %s \n单号: %s\n数量: %d\n提交价格:%2f (以系统确认为准)\n\n"
           "已成功提交,请等待系统反馈刷新,\n如系统未能自动刷新,请手工刷新."_s;
}

QString ReceiptText(const QString &format, const QString &title, const QString &billId,
                    const QString &quantity, double price, int digits)
{
    const QString texts[] = {title, billId};
    qsizetype nextText = 0;
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        qsizetype j = i + 1;
        while (j < format.size() && format[j].isDigit())
            ++j;
        const QChar kind = j < format.size() ? format[j] : QChar();
        if (kind == u's' && j == i + 1 && nextText < 2)
            out += texts[nextText++];
        else if (kind == u'd' && j == i + 1)
            out += quantity;
        else if (kind == u'f')
            out += FormatPrice(qBound(0, digits, 10), false, QString(), price);
        else {
            out += format[i];
            continue;
        }
        i = j;
    }
    return out;
}

QString WithReceiptLines(const QString &text, const QStringList &lines)
{
    if (lines.isEmpty())
        return text;
    const QString block = lines.join(u'\n');
    const qsizetype blank = text.indexOf(u"\n\n"_s);
    if (blank < 0)
        return text + u'\n' + block;
    return text.left(blank) + u'\n' + block + text.mid(blank);
}

} // namespace OrderRules
