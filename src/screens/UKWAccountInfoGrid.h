#pragma once

#include "screens/UKWColGrid.h"

#include <QRecursiveMutex>
#include <QStringList>

class TCustomerItem;

// The account summary: 7 rows by 2 columns, no header. Row 0 the account id and
// name, then balance, equity, profit and loss, used and usable margin and the
// risk ratio. The top row and the left column are titles (TitleRole).
class TKWAccountInfoGrid final : public TKWColGrid
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWAccountInfoGrid)

public:
    static constexpr int Rows = 7;
    static constexpr int TitleRole = FillerRole + 16;

    explicit TKWAccountInfoGrid(QObject *parent = nullptr);

    void SetCustomer(TCustomerItem *customer);
    // Row titles 1 to 6 from "<class>_GridTitle(<n>)", else the defaults.
    void SetupTitles() override;
    // Both columns of every row.
    void RefreshAll();
    // Column 1 of every row (a quote changed the figures); signals only changed cells.
    void RefreshValues();
    QString CellText(int row, int column) const;

    int SelectedRow() const override { return -1; }
    QString className() const override { return QStringLiteral("TKWAccountInfoGrid"); }

protected:
    QVariant cellData(int row, int column, int role) const override;

private:
    TCustomerItem *m_customer = nullptr;
    QStringList m_titles;
    QStringList m_values;
    mutable QRecursiveMutex m_lock;
};
