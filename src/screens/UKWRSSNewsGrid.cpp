#include "screens/UKWRSSNewsGrid.h"

using namespace Qt::StringLiterals;

TKWRSSNewsGrid::TKWRSSNewsGrid(QObject *parent) : TKWColGrid(parent)
{
    SetDataColCount(2);
    SetupTitles();
}

void TKWRSSNewsGrid::SetupTitles()
{
    SetColumnTitle(ColTime, GetText(u"TKWRSSNewsGrid_GridTitle(0)"_s, u"时间"_s));
    SetColumnTitle(ColTitle, GetText(u"TKWRSSNewsGrid_GridTitle(1)"_s, u"标题"_s));
}

void TKWRSSNewsGrid::Fill(const QList<TNewsItem> &items)
{
    beginResetModel();
    m_items = items;
    setDataRowCount(int(m_items.size()));
    endResetModel();
}

TNewsItem TKWRSSNewsGrid::Item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : TNewsItem();
}

QString TKWRSSNewsGrid::DetailCaption(int row) const
{
    const TNewsItem item = Item(row);
    return u"%1  %2"_s.arg(NewsTimeText(item), item.title);
}

QVariant TKWRSSNewsGrid::cellData(int row, int column, int role) const
{
    if (row >= m_items.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const TNewsItem &item = m_items.at(row);
    return column == ColTime ? NewsTimeText(item) : item.title;
}
