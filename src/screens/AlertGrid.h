#pragma once

#include "model/TAlerts.h"

#include <QAbstractTableModel>
#include <QStringList>

class TSYSResources;

// The alerts tab's rows: the account's alerts as the server last listed them,
// one row each (symbol, condition, price, state, created, expires, fired time
// and price, note). Rows are keyed by the alert's Id.
class TAlertGrid final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAlertGrid)

public:
    enum Column
    {
        SymbolColumn,
        ConditionColumn,
        PriceColumn,
        StateColumn,
        CreatedColumn,
        ExpiresColumn,
        FiredColumn,
        FiredPriceColumn,
        NoteColumn,
        ColumnCount
    };

    explicit TAlertGrid(TSYSResources *resources, QObject *parent = nullptr);

    // Replaces every row with a copy of alerts (one model reset).
    void SetAlerts(const TAlerts &alerts);
    // Puts alert (as the server now has it) in place of the row of its Id, or
    // last when the grid has none.
    void Merge(const TAlertItem &alert);
    // The Id of the alert in row, 0 when there is none.
    qint32 IdAt(int row) const;
    // A copy of the alert of row; false when there is none.
    bool AlertAt(int row, TAlertItem &alert) const;
    // The row of the alert id, or -1.
    int FindRow(qint32 id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellText(const TAlertItem &alert, int column) const;

    TSYSResources *m_resources;
    QStringList m_titles;
    TAlerts m_alerts;
};
