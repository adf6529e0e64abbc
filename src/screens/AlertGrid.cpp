#include "screens/AlertGrid.h"

#include "foundation/ToolsTime.h"
#include "model/USYSResources.h"
#include "session/AlertTexts.h"

using namespace Qt::StringLiterals;

namespace {

QString timeText(double t)
{
    return t == 0 ? QString() : FormatDateTimeSep(u"yyyy/mm/dd hh:nn"_s, u'.', t);
}

} // namespace

TAlertGrid::TAlertGrid(TSYSResources *resources, QObject *parent)
    : QAbstractTableModel(parent), m_resources(resources)
{
    const QStringList defaults = {u"商品"_s, u"条件"_s,     u"价格"_s,     u"状态"_s, u"创建时间"_s,
                                  u"到期"_s, u"触发时间"_s, u"触发价格"_s, u"备注"_s};
    for (int column = 0; column < ColumnCount; ++column)
        m_titles.append(resources ? resources->GetText(u"TAlerts"_s, u"GridTitle(%1)"_s.arg(column),
                                                       defaults[column])
                                  : defaults[column]);
}

void TAlertGrid::SetAlerts(const TAlerts &alerts)
{
    beginResetModel();
    m_alerts.Clear();
    for (qsizetype i = 0; i < alerts.Count(); ++i)
        alerts.at(i)->AssignTo(*m_alerts.Add());
    endResetModel();
}

void TAlertGrid::Merge(const TAlertItem &alert)
{
    const int row = FindRow(alert.Id);
    if (row < 0) {
        beginInsertRows(QModelIndex(), int(m_alerts.Count()), int(m_alerts.Count()));
        alert.AssignTo(*m_alerts.Add());
        endInsertRows();
        return;
    }
    alert.AssignTo(*m_alerts.at(row));
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

bool TAlertGrid::AlertAt(int row, TAlertItem &alert) const
{
    if (row < 0 || row >= m_alerts.Count())
        return false;
    return m_alerts.at(row)->AssignTo(alert);
}

qint32 TAlertGrid::IdAt(int row) const
{
    return row >= 0 && row < m_alerts.Count() ? m_alerts.at(row)->Id : 0;
}

int TAlertGrid::FindRow(qint32 id) const
{
    for (qsizetype i = 0; i < m_alerts.Count(); ++i)
        if (m_alerts.at(i)->Id == id)
            return int(i);
    return -1;
}

int TAlertGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_alerts.Count());
}

int TAlertGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TAlertGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_alerts.Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(*m_alerts.at(index.row()), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == PriceColumn || index.column() == FiredPriceColumn
                   ? int(Qt::AlignRight | Qt::AlignVCenter)
                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TAlertGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString TAlertGrid::cellText(const TAlertItem &alert, int column) const
{
    switch (column) {
    case SymbolColumn:
        return alert.Symbol;
    case ConditionColumn:
        return AlertConditionText(alert, m_resources);
    case PriceColumn:
        return AlertPriceText(alert.Price);
    case StateColumn:
        return AlertStateText(alert, m_resources);
    case CreatedColumn:
        return timeText(alert.dtCreated);
    case ExpiresColumn:
        return timeText(alert.dtExpires);
    case FiredColumn:
        return timeText(alert.dtFired);
    case FiredPriceColumn:
        return alert.dtFired == 0 ? QString() : AlertPriceText(alert.FiredPrice);
    case NoteColumn:
        return alert.Note;
    default:
        return {};
    }
}
