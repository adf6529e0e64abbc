#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class TSYSResources;

// The read-only column grid every list of the terminal derives from, as a table
// model: data rows and columns (the header is the view's), header titles from the
// language table, a direction per row that flicker columns follow, and hooks for
// selection and double-clicks. An empty grid still shows one blank filler row.
class TKWColGrid : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWColGrid)

public:
    // Roles that carry meaning; the delegate chooses the colours.
    enum Role
    {
        DirectionRole = Qt::UserRole + 1, // int: -1 falling, 1 rising, 100 inactive, else neutral
        FlickerRole,                      // bool: the column's text follows the row direction
        InvertedRole,                     // bool: the cell is shown inverted (a fresh change)
        TradableRole,                     // bool: the row's product can be traded
        ArrowRole,                        // int: -1 falling, 0 level, 1 rising
        FillerRole,                       // bool: the blank row of an empty grid
        SelectionRole,                    // int: the grid's own selection colour number
        StaleRole,                        // bool: a price the line no longer refreshes
    };
    static constexpr int Inactive = 100;

    explicit TKWColGrid(QObject *parent = nullptr);

    TSYSResources *Resources = nullptr; // not owned
    bool FlickerActive = false;
    // The grid's own selection colour as a colour number (blue, green, red from the
    // high byte down); -1 keeps the standard look's.
    int SelectionColour = -1;

    int DataRowCount() const { return m_dataRows; }
    void SetDataColCount(int count);
    void SetColumnFlicker(int column, bool flicker);
    bool IsFlicker(int column) const;
    // A fitted column is sized by its view to the widest text it has held: the grid
    // notes its texts as it writes them (never while a view reads them).
    void SetColumnFitted(int column, bool fitted);
    bool IsFitted(int column) const;
    // The widest text a fitted column has held (most characters, then most digits).
    QString WidestText(int column) const;
    void SetColumnTitle(int column, const QString &title);

    // Texts of the language table under the grid's class name, or global ones.
    QString GetText(const QString &resId, const QString &defaultText) const;
    QString GetGlobalText(const QString &resId, const QString &defaultText) const;

    // Row direction of a data row: -1, 1, Inactive, anything else neutral.
    virtual int RowDirection(int row) const;
    // A double-click on a view cell: data cells of columns after the first reach
    // DataCellDblClicked; the header, column 0 and the filler row do nothing.
    void CellDoubleClicked(int row, int column);
    // The view's selection moved to row.
    void RowSelected(int row);
    virtual void Clear();
    virtual void SetupTitles() {}
    // The data row a view selects after a refresh; -1 for none.
    virtual int SelectedRow() const { return m_dataRows > 0 ? 0 : -1; }
    virtual QString className() const { return QStringLiteral("TKWColGrid"); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

Q_SIGNALS:
    // A fitted column was given a text wider than any before.
    void WidestTextGrew(int column);

protected:
    // Notes a text written into a column: a fitted column's widest text grows.
    void NoteText(int column, const QString &text);
    virtual void DataCellDblClicked(int row, int column);
    virtual void DataRowSelected(int row);
    // The cell's value for a role; called for data rows only.
    virtual QVariant cellData(int row, int column, int role) const;
    void setDataRowCount(int count) { m_dataRows = count; }

private:
    struct Column
    {
        QString title;
        bool flicker = false;
        bool fitted = false;
        QString widest;
    };
    QList<Column> m_columns;
    int m_dataRows = 0;
};
