#include "screens/UKWPendOrderGridS.h"

#include "model/ListChange.h"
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
        return es ? GetGlobalText(u"BuyES"_s, u"买入止损"_s)
                  : GetGlobalText(u"BuyEL"_s, u"买入止盈"_s);
    return es ? GetGlobalText(u"SellES"_s, u"卖出止损"_s)
              : GetGlobalText(u"SellEL"_s, u"卖出止盈"_s);
}

TKWBillGrid::Row TKWPendOrderGridS::billRowOf(const TCustBillItem &bill) const
{
    return billRow(bill, [this](const TCustBillItem &b, const TProductItem &p) {
        return BillGridTexts::PendingRow(b, p, KindText(b.itype, b.stype));
    });
}

void TKWPendOrderGridS::Refresh()
{
    setRows(rowsOf(m_bills));
}

void TKWPendOrderGridS::ApplyChange(const ListChange &change)
{
    if (change.kind == ListChange::Kind::Merged && m_bills)
        mergeRows(*m_bills, change.keys);
    else
        Refresh();
}

void TKWPendOrderGridS::DataCellDblClicked(int row, int)
{
    // The row is checked against the grid's own rows, not only the model's count.
    const QString billId = BillIdAt(row);
    if (!billId.isEmpty())
        Q_EMIT OnBillPendViewEvent(billId);
}

void TKWPendOrderGridS::DataRowSelected(int row)
{
    const QString billId = BillIdAt(row);
    if (!billId.isEmpty())
        Q_EMIT OnBillSelected(billId, m_rows.value(row).stype);
}
