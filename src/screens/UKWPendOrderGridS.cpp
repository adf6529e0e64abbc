#include "screens/UKWPendOrderGridS.h"

#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "screens/BillGridTexts.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

TKWPendOrderGridS::TKWPendOrderGridS(QObject *parent) : TKWBillGrid(parent) {}

void TKWPendOrderGridS::SetBills(TCustBills *bills)
{
    m_bills = bills;
    Refresh();
}

QString TKWPendOrderGridS::KindText(int itype, const QString &stype) const
{
    const bool es = stype.compare(u"ES"_s, Qt::CaseInsensitive) == 0;
    if (!es && stype.compare(u"EL"_s, Qt::CaseInsensitive) != 0)
        return QString();
    if (itype != 0)
        return es ? GetGlobalText(u"BuyES"_s, u"买入止损"_s) : GetGlobalText(u"BuyEL"_s, u"买入止盈"_s);
    return es ? GetGlobalText(u"SellES"_s, u"卖出止损"_s) : GetGlobalText(u"SellEL"_s, u"卖出止盈"_s);
}

void TKWPendOrderGridS::Refresh()
{
    QList<Row> rows;
    if (m_bills) {
        QMutexLocker locker(&m_bills->mutex());
        rows.reserve(m_bills->Count());
        for (qsizetype i = 0; i < m_bills->Count(); ++i) {
            const TCustBillItem &b = *m_bills->at(i);
            Row row{b.BillId, b.stype, b.Symbol, 0, 0, QStringList(BillGridTexts::Columns)};
            if (const TProductItem *p = Products ? Products->FindProduct(b.Symbol) : nullptr) {
                row.Digit = p->Digit;
                row.Cells = BillGridTexts::PendingRow(b, *p, KindText(b.itype, b.stype));
            }
            rows.append(std::move(row));
        }
    }
    setRows(std::move(rows));
}

void TKWPendOrderGridS::DataCellDblClicked(int row, int)
{
    // The row is checked against the grid's own rows, not only the model's count.
    const QString billId = BillIdAt(row);
    if (!billId.isEmpty())
        Q_EMIT OnBillPendViewEvent(billId);
}
