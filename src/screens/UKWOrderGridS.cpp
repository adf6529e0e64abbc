#include "screens/UKWOrderGridS.h"

#include "foundation/SameId.h"
#include "model/ListChange.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "quotes/TTickData.h"
#include "screens/BillGridTexts.h"
#include "session/DisplayTexts.h"

#include <QMutexLocker>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A number that grows with the length of a figure's text at decimals: its digits
// (at least one before the point), the point and the sign each count one place, so
// a text longer than another always has a larger key.
double lengthKey(double value, int decimals)
{
    static constexpr double Pow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    const double key =
        std::round(std::max(std::fabs(value), 1.0) * Pow10[qBound(0, decimals, 10)]) *
        (decimals > 0 ? 10 : 1);
    return value < 0 ? key * 10 : key;
}

} // namespace

TKWOrderGridS::TKWOrderGridS(QObject *parent) : TKWBillGrid(parent), m_noticeTimer(new QTimer(this))
{
    m_noticeTimer->setSingleShot(true);
    m_noticeTimer->setInterval(NoticeMs);
    connect(m_noticeTimer, &QTimer::timeout, this, [this] {
        // Quotes came during the pause: tell them now and pause again.
        if (!m_quoted.isEmpty()) {
            noticeQuotes();
            m_noticeTimer->start();
        }
    });
}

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

TKWOrderGridS::LiveFigures TKWOrderGridS::figuresOf(const TCustBillItem &bill)
{
    return {bill.ClosePrice, bill.usedMrg, bill.MTMpl};
}

TKWBillGrid::Row TKWOrderGridS::billRowOf(const TCustBillItem &bill) const
{
    return billRow(bill, [this](const TCustBillItem &b, const TProductItem &p) {
        return BillGridTexts::PositionRow(b, p, m_sellWord, m_buyWord);
    });
}

void TKWOrderGridS::Refresh()
{
    if (m_sellWord.isEmpty()) {
        m_sellWord = GetGlobalText(u"Sell"_s, u"卖出"_s);
        m_buyWord = GetGlobalText(u"Buy"_s, u"买入"_s);
    }
    QList<Row> rows = rowsOf(m_bills);
    QVector<LiveFigures> live;
    if (m_bills) {
        QMutexLocker listLocker(&m_bills->mutex());
        for (qsizetype i = 0; i < m_bills->Count(); ++i)
            live.append(figuresOf(*m_bills->at(i)));
    }
    {
        QMutexLocker locker(&m_lock);
        m_live = std::move(live);
        m_quoted.clear();
        setRows(std::move(rows));
        indexSymbols();
    }
    chooseFirst();
}

void TKWOrderGridS::ApplyChange(const ListChange &change)
{
    if (change.kind != ListChange::Kind::Merged || !m_bills) {
        Refresh();
        return;
    }
    {
        QMutexLocker locker(&m_lock);
        mergeRows(*m_bills, change.keys);
        m_quoted.clear(); // rows moved: the next quote tells the views again
        indexSymbols();
    }
    chooseFirst();
}

// The quote columns' figures follow the rows the merge rewrote, added or removed.
void TKWOrderGridS::rowMerged(int row, const TCustBillItem *bill, bool added)
{
    if (!bill)
        m_live.removeAt(row);
    else if (added)
        m_live.append(figuresOf(*bill));
    else
        m_live[row] = figuresOf(*bill);
}

// Rows of a known product, by symbol, for the quotes.
void TKWOrderGridS::indexSymbols()
{
    m_symbolRows.clear();
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].Digit >= 0)
            m_symbolRows[IdKey(m_rows[r].Symbol)].append(r);
}

// Nothing was chosen yet: the first bill is, as if the user had clicked it.
void TKWOrderGridS::chooseFirst()
{
    QString stype;
    {
        QMutexLocker locker(&m_lock);
        if (!m_selectedBill.isEmpty() || m_rows.isEmpty())
            return;
        m_selectedBill = m_rows.first().BillId;
        stype = m_rows.first().stype;
    }
    Q_EMIT OnBillSelected(m_selectedBill, stype);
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
    {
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
            m_live[r] = figuresOf(bill);
            m_quoted.append(r);
            noteLive(r);
        });
    }
    if (!m_noticeTimer->isActive()) {
        noticeQuotes();
        m_noticeTimer->start();
    }
}

void TKWOrderGridS::noteLive(int row)
{
    const LiveFigures &f = m_live[row];
    const int digits = m_rows[row].Digit;
    const struct
    {
        int column;
        double value;
        int decimals;
    } figures[] = {
        {ColClosePrice, f.closePrice, digits}, {ColMargin, f.margin, 2}, {ColProfit, f.profit, 2}};
    for (int i = 0; i < 3; ++i) {
        const double key = lengthKey(figures[i].value, figures[i].decimals);
        if (!(key > m_widestKey[i]))
            continue;
        m_widestKey[i] = key;
        NoteText(figures[i].column, cellTextOf(row, figures[i].column));
    }
}

// One notice per run of adjacent quoted rows, for the close price and for the
// margin and profit: a view repaints only what it shows of them.
void TKWOrderGridS::noticeQuotes()
{
    QList<int> rows;
    {
        QMutexLocker locker(&m_lock);
        rows.swap(m_quoted);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        Q_EMIT dataChanged(index(rows[i], ColClosePrice), index(rows[last], ColClosePrice));
        Q_EMIT dataChanged(index(rows[i], ColMargin), index(rows[last], ColProfit));
        i = last + 1;
    }
}

QVariant TKWOrderGridS::cellData(int row, int column, int role) const
{
    // A tooltip rather than a column: the thirteen columns keep their places,
    // widths and titles, and the stop cell is where the trailing distance acts.
    if (role != Qt::ToolTipRole || column != 6 || !m_bills)
        return TKWBillGrid::cellData(row, column, role);
    const QString billId = BillIdAt(row);
    qint32 points = 0;
    {
        QMutexLocker locker(&m_bills->mutex());
        if (const TCustBillItem *bill = m_bills->FindBill(billId))
            points = bill->StopMPips;
    }
    if (points <= 0)
        return {};
    const QString format = u"追踪止损: %s 点"_s;
    return FillPlaceholders(Resources ? Resources->GetText(className(), u"TrailingTip"_s, format)
                                      : format,
                            {QString::number(points)});
}

QString TKWOrderGridS::cellText(int row, int column) const
{
    if (column != ColClosePrice && column != ColMargin && column != ColProfit)
        return TKWBillGrid::cellText(row, column);
    if (row >= m_live.size() || m_rows[row].Digit < 0)
        return QString();
    ++m_liveTexts;
    return cellTextOf(row, column);
}

QString TKWOrderGridS::cellTextOf(int row, int column) const
{
    const LiveFigures &f = m_live[row];
    if (column == ColClosePrice)
        return BillGridTexts::PositionClosePrice(f.closePrice, m_rows[row].Digit);
    return column == ColMargin ? BillGridTexts::PositionMargin(f.margin)
                               : BillGridTexts::PositionProfit(f.profit);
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
