#include "charts/AccountLines.h"

#include "foundation/ToolsNumbers.h"
#include "model/UCustBillItem.h"

namespace {

void levels(QVector<AccountLine> &out, const TCustBillItem &b, int digits,
            const AccountLineTexts &t)
{
    if (b.Stop > 0)
        out.append({AccountLine::Stop, b.BillId, b.Stop, b.isBuy(),
                    t.stop.arg(QString::number(b.Stop, 'f', digits))});
    if (b.Limit > 0)
        out.append({AccountLine::Limit, b.BillId, b.Limit, b.isBuy(),
                    t.limit.arg(QString::number(b.Limit, 'f', digits))});
}

} // namespace

QVector<AccountLine> AccountLinesOf(const TCustBills *positions, const TCustBills *pending,
                                    const QString &symbol, int digits, int lotAmount,
                                    const AccountLineTexts &t)
{
    QVector<AccountLine> out;
    digits = qBound(0, digits, 10);
    auto lots = [lotAmount](const TCustBillItem &b) {
        const double amount = double(b.Amount) - b.CloseAmount;
        return LotsText(lotAmount != 0 ? amount / lotAmount : 0, false);
    };
    if (positions) {
        positions->ForEachBillOfSymbol(symbol, [&](const TCustBillItem &b) {
            const QString profit =
                (b.MTMpl > 0 ? QStringLiteral("+") : QString()) + QString::number(b.MTMpl, 'f', 2);
            out.append({AccountLine::Position, b.BillId, b.OpenPrice, b.isBuy(),
                        t.position.arg(b.isBuy() ? t.buy : t.sell).arg(lots(b)).arg(profit)});
            levels(out, b, digits, t);
        });
    }
    if (pending) {
        pending->ForEachBillOfSymbol(symbol, [&](const TCustBillItem &b) {
            out.append({AccountLine::Pending, b.BillId, b.OpenPrice, b.isBuy(),
                        t.pending.arg(b.isBuy() ? t.buy : t.sell)
                            .arg(lots(b))
                            .arg(QString::number(b.OpenPrice, 'f', digits))});
            levels(out, b, digits, t);
        });
    }
    return out;
}
