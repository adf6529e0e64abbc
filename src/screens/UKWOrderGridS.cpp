#include "screens/UKWOrderGridS.h"

#include "foundation/SameId.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"
#include "screens/BillGridTexts.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

TKWOrderGridS::TKWOrderGridS(QObject *parent) : TKWBillGrid(parent) {}

void TKWOrderGridS::SetBills(TCustBills *bills)
{
    m_bills = bills;
    Refresh();
}

void TKWOrderGridS::SetCustomer(TCustomerItem *customer)
{
    m_customer = customer;
    Refresh();
}

void TKWOrderGridS::Refresh()
{
    if (m_sellWord.isEmpty()) {
        m_sellWord = GetGlobalText(u"Sell"_s, u"卖出"_s);
        m_buyWord = GetGlobalText(u"Buy"_s, u"买入"_s);
    }
    QList<Row> rows = billRows(m_bills, [this](const TCustBillItem &b, const TProductItem &p) {
        return BillGridTexts::PositionRow(b, p, m_sellWord, m_buyWord);
    });
    // Rows of a known product, by symbol, for the quotes.
    QHash<QString, QList<int>> symbolRows;
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].Digit >= 0)
            symbolRows[IdKey(rows[r].Symbol)].append(r);
    const bool firstChoice = m_selectedBill.isEmpty() && !rows.isEmpty();
    {
        QMutexLocker locker(&m_lock);
        m_symbolRows = std::move(symbolRows);
        if (firstChoice)
            m_selectedBill = rows.first().BillId;
        setRows(std::move(rows));
    }
    // Nothing was chosen yet: the first bill is, as if the user had clicked it.
    if (firstChoice)
        Q_EMIT OnBillSelected(m_selectedBill, m_rows.first().stype);
}

int TKWOrderGridS::SelectedRow() const
{
    return m_selectedBill.isEmpty() ? -1 : FindRow(m_selectedBill);
}

void TKWOrderGridS::UpdateTick(const TTickData &tick)
{
    if (!m_bills)
        return;
    const QString symbol = tick.symbolText();
    QMutexLocker locker(&m_lock);
    const auto it = m_symbolRows.constFind(IdKey(symbol));
    if (it == m_symbolRows.cend())
        return;
    const QList<int> &rows = *it;
    qsizetype next = 0;
    // The list's bills of a symbol come in list order, as the grid's rows do.
    m_bills->ForEachBillOfSymbol(symbol, [&](const TCustBillItem &bill) {
        while (next < rows.size() && !SameId(m_rows[rows[next]].BillId, bill.BillId))
            ++next;
        if (next >= rows.size())
            return;
        const int r = rows[next++];
        QStringList &cells = m_rows[r].Cells;
        cells[ColClosePrice] = BillGridTexts::PositionClosePrice(bill, m_rows[r].Digit);
        cells[ColMargin] = BillGridTexts::PositionMargin(bill);
        cells[ColProfit] = BillGridTexts::PositionProfit(bill);
        Q_EMIT dataChanged(index(r, ColClosePrice), index(r, ColClosePrice));
        Q_EMIT dataChanged(index(r, ColMargin), index(r, ColProfit));
    });
}

void TKWOrderGridS::DataCellDblClicked(int row, int column)
{
    const QString billId = BillIdAt(row);
    if (billId.isEmpty())
        return;
    if (column == ColStop)
        Q_EMIT OnBillStopLimit(billId, tpStop);
    else if (column == ColLimit)
        Q_EMIT OnBillStopLimit(billId, tpLimit);
    else
        Q_EMIT OnBillCloseTradeEvent(billId);
}

void TKWOrderGridS::DataRowSelected(int row)
{
    QString stype;
    {
        QMutexLocker locker(&m_lock);
        if (row >= m_rows.size())
            return;
        m_selectedBill = m_rows[row].BillId;
        stype = m_rows[row].stype;
    }
    Q_EMIT OnBillSelected(m_selectedBill, stype);
}
