#pragma once

#include "screens/NewsFeed.h"
#include "screens/UKWColGrid.h"

// The market news list: one row per item of the last fill, its time and title.
// The rows are copies of the items, replaced whole by each fill.
class TKWRSSNewsGrid final : public TKWColGrid
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWRSSNewsGrid)

public:
    enum Column
    {
        ColTime = 0,
        ColTitle = 1,
    };
    static constexpr int TimeWidth = 100;
    static constexpr int TitleWidth = 400;

    explicit TKWRSSNewsGrid(QObject *parent = nullptr);

    // Replaces the rows by items; no items leave the one blank row.
    void Fill(const QList<TNewsItem> &items);
    // The item of a data row; an empty item for any other row.
    TNewsItem Item(int row) const;
    // The detail window's caption for a data row: time and title, two blanks apart.
    QString DetailCaption(int row) const;
    QString className() const override { return QStringLiteral("TKWRSSNewsGrid"); }
    // The column titles from the language table, once the owner attached it.
    void SetupTitles() override;

protected:
    QVariant cellData(int row, int column, int role) const override;

private:
    QList<TNewsItem> m_items;
};
