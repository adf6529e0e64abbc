#include "screens/UKWBillGrid.h"

#include "foundation/SameId.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "screens/BillGridTexts.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

TKWBillGrid::TKWBillGrid(QObject *parent) : TKWColGrid(parent)
{
    SetDataColCount(BillGridTexts::Columns);
    // Lots, prices, money and times: their views widen them so no digit is cut.
    for (int c = 3; c < BillGridTexts::Columns; ++c)
        SetColumnFitted(c, true);
}

QStringList TKWBillGrid::defaultTitles() const
{
    return {u"订单"_s, u"商品"_s,   u"类型"_s, u"数量"_s,   u"建仓价"_s, u"平仓价"_s, u"止损"_s,
            u"止盈"_s, u"保证金"_s, u"利润"_s, u"加工费"_s, u"利息"_s,   u"时间"_s};
}

void TKWBillGrid::SetupTitles()
{
    const QStringList defaults = defaultTitles();
    for (int c = 0; c < defaults.size(); ++c)
        SetColumnTitle(c, GetText(u"%1_GridTitle(%2)"_s.arg(className()).arg(c), defaults[c]));
}

void TKWBillGrid::Clear()
{
    QMutexLocker locker(&m_lock);
    TKWColGrid::Clear();
    m_rows.clear();
}

TKWBillGrid::Row TKWBillGrid::billRow(const TCustBillItem &b, const CellsOf &cells) const
{
    Row row{b.BillId, b.stype, b.Symbol, -1, 0, QStringList(BillGridTexts::Columns)};
    if (const TProductItem *p = Products ? Products->FindProduct(b.Symbol) : nullptr) {
        row.Digit = p->Digit;
        row.Cells = cells(b, *p);
    }
    return row;
}

QList<TKWBillGrid::Row> TKWBillGrid::rowsOf(const TCustBills *list) const
{
    QList<Row> rows;
    if (!list)
        return rows;
    QMutexLocker locker(&list->mutex());
    rows.reserve(list->Count());
    for (qsizetype i = 0; i < list->Count(); ++i)
        rows.append(billRowOf(*list->at(i)));
    return rows;
}

void TKWBillGrid::setRows(QList<Row> rows)
{
    QMutexLocker locker(&m_lock);
    beginResetModel();
    m_rows = std::move(rows);
    setDataRowCount(int(m_rows.size()));
    endResetModel();
    for (int r = 0; r < m_rows.size(); ++r)
        noteRow(r);
}

void TKWBillGrid::noteRow(int row)
{
    const QStringList &cells = m_rows[row].Cells;
    for (int c = 0; c < cells.size(); ++c)
        NoteText(c, cells[c]);
}

void TKWBillGrid::mergeRows(const TCustBills &list, const QStringList &billIds)
{
    QMutexLocker locker(&m_lock);
    const int last = BillGridTexts::Columns - 1;
    for (const QString &billId : billIds) {
        const int row = FindRow(billId);
        const TCustBillItem *bill = list.FindBill(billId);
        if (bill && row >= 0) {
            m_rows[row] = billRowOf(*bill);
            rowMerged(row, bill, false);
            Q_EMIT dataChanged(index(row, 0), index(row, last));
            noteRow(row);
        } else if (bill) {
            // The filler row of an empty grid becomes the first row, and back below.
            const int at = int(m_rows.size());
            if (at > 0)
                beginInsertRows(QModelIndex(), at, at);
            m_rows.append(billRowOf(*bill));
            setDataRowCount(at + 1);
            rowMerged(at, bill, true);
            if (at > 0)
                endInsertRows();
            else
                Q_EMIT dataChanged(index(0, 0), index(0, last));
            noteRow(at);
        } else if (row >= 0) {
            const bool only = m_rows.size() == 1;
            if (!only)
                beginRemoveRows(QModelIndex(), row, row);
            m_rows.removeAt(row);
            setDataRowCount(int(m_rows.size()));
            rowMerged(row, nullptr, false);
            if (!only)
                endRemoveRows();
            else
                Q_EMIT dataChanged(index(0, 0), index(0, last));
        }
    }
}

TKWBillGrid::Row TKWBillGrid::billRowOf(const TCustBillItem &bill) const
{
    return billRow(bill, [](const TCustBillItem &, const TProductItem &) {
        return QStringList(BillGridTexts::Columns);
    });
}

void TKWBillGrid::rowMerged(int, const TCustBillItem *, bool) {}

QString TKWBillGrid::cellText(int row, int column) const
{
    return column < m_rows[row].Cells.size() ? m_rows[row].Cells[column] : QString();
}

int TKWBillGrid::FindRow(const QString &billId) const
{
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < m_rows.size(); ++i)
        if (SameId(m_rows[i].BillId, billId))
            return i;
    return -1;
}

QString TKWBillGrid::BillIdAt(int row) const
{
    QMutexLocker locker(&m_lock);
    return row >= 0 && row < m_rows.size() ? m_rows[row].BillId : QString();
}

QString TKWBillGrid::CellText(int row, int column) const
{
    QMutexLocker locker(&m_lock);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return QString();
    return cellText(row, column);
}

QVariant TKWBillGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return section < 2 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                           : int(Qt::AlignRight | Qt::AlignVCenter);
    return TKWColGrid::headerData(section, orientation, role);
}

QVariant TKWBillGrid::cellData(int row, int column, int role) const
{
    QMutexLocker locker(&m_lock);
    if (row >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(row, column);
    case Qt::TextAlignmentRole:
        return column < 2 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                          : int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}
