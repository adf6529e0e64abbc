#include "screens/UKWAccountInfoGrid.h"

#include "model/UCustomers.h"
#include "screens/BillGridTexts.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

TKWAccountInfoGrid::TKWAccountInfoGrid(QObject *parent)
    : TKWColGrid(parent), m_titles(Rows), m_values(Rows)
{
    SetDataColCount(2);
    setDataRowCount(Rows);
    SetColumnFitted(1, true);
}

void TKWAccountInfoGrid::SetCustomer(TCustomerItem *customer)
{
    m_customer = customer;
    RefreshAll();
}

void TKWAccountInfoGrid::SetupTitles()
{
    static const QString defaults[] = {u"余额"_s,       u"净值"_s,       u"盈亏"_s,
                                       u"已用保证金"_s, u"可用保证金"_s, u"风险率"_s};
    QMutexLocker locker(&m_lock);
    for (int r = 1; r < Rows; ++r)
        m_titles[r] = GetText(u"%1_GridTitle(%2)"_s.arg(className()).arg(r), defaults[r - 1]);
    Q_EMIT dataChanged(index(1, 0), index(Rows - 1, 0));
}

void TKWAccountInfoGrid::RefreshAll()
{
    if (!m_customer)
        return;
    {
        QMutexLocker locker(&m_lock);
        m_titles[0] = m_customer->CustId;
    }
    Q_EMIT dataChanged(index(0, 0), index(0, 0));
    RefreshValues();
}

void TKWAccountInfoGrid::RefreshValues()
{
    if (!m_customer)
        return;
    const QStringList values = BillGridTexts::AccountValues(*m_customer);
    QMutexLocker locker(&m_lock);
    for (int r = 0; r < Rows; ++r) {
        if (values[r] == m_values[r])
            continue;
        m_values[r] = values[r];
        Q_EMIT dataChanged(index(r, 1), index(r, 1));
        if (r > 0) // the money rows; the name is the first
            NoteText(1, values[r]);
    }
}

QString TKWAccountInfoGrid::CellText(int row, int column) const
{
    QMutexLocker locker(&m_lock);
    if (row < 0 || row >= Rows)
        return QString();
    return column == 0 ? m_titles[row] : column == 1 ? m_values[row] : QString();
}

QVariant TKWAccountInfoGrid::cellData(int row, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return CellText(row, column);
    case Qt::TextAlignmentRole:
        return column == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                           : int(Qt::AlignRight | Qt::AlignVCenter);
    case TitleRole:
        return row == 0 || column == 0;
    default:
        return {};
    }
}
