#include "screens/UKWColGrid.h"

#include "model/USYSResources.h"

#include <algorithm>

TKWColGrid::TKWColGrid(QObject *parent) : QAbstractTableModel(parent) {}

void TKWColGrid::SetDataColCount(int count)
{
    beginResetModel();
    m_columns.resize(qMax(count, 1));
    endResetModel();
}

void TKWColGrid::SetColumnFlicker(int column, bool flicker)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].flicker = flicker;
}

bool TKWColGrid::IsFlicker(int column) const
{
    return column >= 0 && column < m_columns.size() && m_columns[column].flicker;
}

void TKWColGrid::SetColumnFitted(int column, bool fitted)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].fitted = fitted;
}

bool TKWColGrid::IsFitted(int column) const
{
    return column >= 0 && column < m_columns.size() && m_columns[column].fitted;
}

QString TKWColGrid::WidestText(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].widest : QString();
}

namespace {

qsizetype digitCount(const QString &text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// Digits are wider than separators and signs, and all of one width in a grid's font.
bool wider(const QString &text, const QString &than)
{
    return text.size() != than.size() ? text.size() > than.size()
                                      : digitCount(text) > digitCount(than);
}

} // namespace

void TKWColGrid::NoteText(int column, const QString &text)
{
    if (!IsFitted(column) || !wider(text, m_columns[column].widest))
        return;
    m_columns[column].widest = text;
    Q_EMIT WidestTextGrew(column);
}

void TKWColGrid::SetColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString TKWColGrid::GetText(const QString &resId, const QString &defaultText) const
{
    return Resources ? Resources->GetText(className(), resId, defaultText) : defaultText;
}

QString TKWColGrid::GetGlobalText(const QString &resId, const QString &defaultText) const
{
    return Resources ? Resources->GetText(QString(), resId, defaultText) : defaultText;
}

int TKWColGrid::RowDirection(int) const
{
    return 0;
}

void TKWColGrid::CellDoubleClicked(int row, int column)
{
    if (column > 0 && column < columnCount() && row >= 0 && row < m_dataRows)
        DataCellDblClicked(row, column);
}

void TKWColGrid::RowSelected(int row)
{
    if (row >= 0 && row < m_dataRows)
        DataRowSelected(row);
}

void TKWColGrid::Clear()
{
    beginResetModel();
    m_dataRows = 0;
    endResetModel();
}

void TKWColGrid::DataCellDblClicked(int, int) {}

void TKWColGrid::DataRowSelected(int) {}

int TKWColGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(m_dataRows, 1);
}

int TKWColGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TKWColGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant TKWColGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() >= m_dataRows)
        return role == FillerRole ? QVariant(true) : QVariant();
    switch (role) {
    case FlickerRole:
        return FlickerActive && IsFlicker(index.column());
    case DirectionRole:
        return RowDirection(index.row());
    case SelectionRole:
        return SelectionColour < 0 ? QVariant() : QVariant(SelectionColour);
    default:
        return cellData(index.row(), index.column(), role);
    }
}

QVariant TKWColGrid::cellData(int, int, int) const
{
    return {};
}
