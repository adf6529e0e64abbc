#pragma once

#include "screens/UKWBillGrid.h"

class TCustHistorys;

// The closed trades: one row per record of the history, an up arrow before the
// order number of a trade with a profit of 0 or more, a down arrow otherwise
// (ArrowRole of column 0).
class TKWHistOrderGrid final : public TKWBillGrid
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWHistOrderGrid)

public:
    // After the bill columns: why the trade closed.
    static constexpr int ReasonColumn = 13;

    explicit TKWHistOrderGrid(QObject *parent = nullptr);
    // The language's word for a close reason key ("sl", "tp", "so", "manual").
    QString ReasonText(const QString &key) const;

    void SetHistories(TCustHistorys *histories);
    void Refresh();

    int SelectedRow() const override { return -1; }
    QString className() const override { return QStringLiteral("TKWHistOrderGrid"); }

protected:
    QStringList defaultTitles() const override;
    QVariant cellData(int row, int column, int role) const override;

private:
    TCustHistorys *m_histories = nullptr;
};
