#pragma once

#include "screens/UKWColGrid.h"

#include <QList>
#include <QRecursiveMutex>
#include <QStringList>
#include <functional>

class TCustBillItem;
class TCustBills;
class TProductItem;
class TProducts;

// The common part of the order and history grids: 13 columns of texts, one row
// per record of the list as of the last refresh, each row keyed by its bill id
// and symbol. The first two columns are left-aligned, the others right-aligned.
class TKWBillGrid : public TKWColGrid
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWBillGrid)

public:
    explicit TKWBillGrid(QObject *parent = nullptr);

    TProducts *Products = nullptr; // not owned

    // Column titles: "<class>_GridTitle(<n>)" of the language table, else defaults.
    void SetupTitles() override;
    void Clear() override;
    // The row of billId (ignoring case), or -1.
    int FindRow(const QString &billId) const;
    QString BillIdAt(int row) const;
    QString CellText(int row, int column) const;
    // Headers are aligned like their columns.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    struct Row
    {
        QString BillId;
        QString stype;
        QString Symbol;
        int Digit = 0;
        int Arrow = 0; // history: 1 profit or level, -1 loss
        QStringList Cells;
    };
    virtual QStringList defaultTitles() const;
    using CellsOf = std::function<QStringList(const TCustBillItem &, const TProductItem &)>;
    // The row of a bill, its cells from cells(bill, product); a bill of an unknown
    // product keeps an empty row (Digit -1).
    Row billRow(const TCustBillItem &bill, const CellsOf &cells) const;
    // One row per bill of list, from billRowOf.
    QList<Row> rowsOf(const TCustBills *list) const;
    // Replaces every row (one model reset).
    void setRows(QList<Row> rows);
    // The fitted columns' widest texts take in the row's cells.
    void noteRow(int row);
    // Brings the rows of billIds in line with list, each rewritten in place, added
    // last or removed: the list appends new bills and drops closed ones in place,
    // so the rows keep its order. Rows come from billRowOf.
    void mergeRows(const TCustBills &list, const QStringList &billIds);
    virtual Row billRowOf(const TCustBillItem &bill) const;
    // Told of each row mergeRows rewrote, added or removed, after the fact.
    virtual void rowMerged(int row, const TCustBillItem *bill, bool added);
    QVariant cellData(int row, int column, int role) const override;
    // The text of a data cell, under the lock; a grid that formats some cells only
    // when they are read (the rows a view shows) overrides it.
    virtual QString cellText(int row, int column) const;

    QList<Row> m_rows;
    mutable QRecursiveMutex m_lock;
};
