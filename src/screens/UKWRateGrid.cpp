#include "screens/UKWRateGrid.h"

#include "foundation/SameId.h"
#include "foundation/ToolsNumbers.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"
#include "session/DisplayTexts.h"

#include <QMutexLocker>
#include <QTimer>

using namespace Qt::StringLiterals;

FlickerRepaint FlickerStep(int &direction, int &countdown)
{
    if (direction == 0) {
        // A level quote is shown inverted too: its prices are painted back once.
        const bool inverted = countdown >= TKWRateGrid::InvertedFrom;
        countdown = 0;
        return inverted ? FlickerRepaint::Prices : FlickerRepaint::None;
    }
    countdown = qMax(countdown - TKWRateGrid::FlickerMs, 200);
    if (countdown > 4199)
        return FlickerRepaint::Prices;
    if (countdown <= 200) {
        direction = 0;
        return FlickerRepaint::ArrowAndPrices;
    }
    return FlickerRepaint::None;
}

int QuoteDirection(quint8 directionByte)
{
    return directionByte == 1 ? 1 : directionByte == 0 ? 0 : -1;
}

namespace {

QString priceText(int digit, double price)
{
    return price == 0 ? QString() : FormatPrice(qBound(0, digit, 10), false, QString(), price);
}

} // namespace

TKWRateGrid::TKWRateGrid(QObject *parent) : TKWColGrid(parent), m_timer(new QTimer(this))
{
    SetDataColCount(Columns);
    for (int c : {ColBid2, ColBid, ColAsk})
        SetColumnFlicker(c, true);
    m_timer->setInterval(FlickerMs);
    connect(m_timer, &QTimer::timeout, this, &TKWRateGrid::FlickerTimer);
}

TKWRateGrid::~TKWRateGrid()
{
    m_timer->stop();
}

void TKWRateGrid::SetProducts(TProducts *products)
{
    m_products = products;
    Refresh();
}

void TKWRateGrid::SetupTitles()
{
    // Each title stands over its own column: name, arrow, the two bid columns, ask, code.
    static const QString defaults[Columns] = {u"商品"_s, QString(), u"卖价"_s,
                                              u"卖价"_s, u"买价"_s, u"代码"_s};
    for (int c = 0; c < Columns; ++c)
        SetColumnTitle(c, GetText(u"%1_GridTitle(%2)"_s.arg(className()).arg(c), defaults[c]));
}

void TKWRateGrid::Clear()
{
    QMutexLocker locker(&m_lock);
    TKWColGrid::Clear();
    m_rows.clear();
    m_rowOf.clear();
    m_selected.clear();
}

void TKWRateGrid::Refresh()
{
    {
        QMutexLocker locker(&m_lock);
        const QString selected = m_selected;
        beginResetModel();
        m_rows.clear();
        m_rowOf.clear();
        if (m_products) {
            QMutexLocker productsLock(&m_products->mutex());
            for (qsizetype i = 0; i < m_products->Count(); ++i) {
                const TProductItem &p = *m_products->at(i);
                m_rows.append({p.Symbol, m_products->NameOf(p), 0, p.State, p.Digit, 0,
                               priceText(p.Digit, p.Bid), priceText(p.Digit, p.Ask)});
                const QString key = IdKey(p.Symbol);
                if (!m_rowOf.contains(key)) // a symbol listed twice: its first row
                    m_rowOf.insert(key, int(i));
            }
        }
        setDataRowCount(int(m_rows.size()));
        // The selection stays with its product across a push; a product gone
        // leaves the first one selected.
        m_selected = FindRow(selected) >= 0 ? selected : SymbolAt(0);
        endResetModel();
        FlickerActive = true;
        m_timer->start();
    }
    if (!m_rows.isEmpty())
        RowSelected(SelectedRow());
}

int TKWRateGrid::SelectedRow() const
{
    const int row = FindRow(m_selected);
    return row >= 0 ? row : (DataRowCount() > 0 ? 0 : -1);
}

int TKWRateGrid::FindRow(const QString &symbol) const
{
    QMutexLocker locker(&m_lock);
    return m_rowOf.value(IdKey(symbol), -1);
}

QString TKWRateGrid::SymbolAt(int row) const
{
    QMutexLocker locker(&m_lock);
    return row >= 0 && row < m_rows.size() ? m_rows[row].Symbol : QString();
}

void TKWRateGrid::UpdateTick(const TTickData &tick)
{
    QMutexLocker locker(&m_lock);
    const int row = FindRow(tick.symbolText());
    if (row < 0)
        return;
    Row &r = m_rows[row];
    r.Direction = QuoteDirection(tick.Direction);
    r.Countdown = FreshCountdown;
    r.Bid = FormatPrice(qBound(0, r.Digit, 10), false, QString(), tick.Bid);
    r.Ask = priceText(r.Digit, tick.Ask);
    repaint(row, ColArrow, ColAsk);
}

void TKWRateGrid::FlickerTimer()
{
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < m_rows.size(); ++i) {
        switch (FlickerStep(m_rows[i].Direction, m_rows[i].Countdown)) {
        case FlickerRepaint::Prices:
            repaint(i, ColBid2, ColAsk);
            break;
        case FlickerRepaint::ArrowAndPrices:
            repaint(i, ColArrow, ColAsk);
            break;
        case FlickerRepaint::None:
            break;
        }
    }
}

bool TKWRateGrid::isTimerActive() const
{
    return m_timer->isActive();
}

void TKWRateGrid::repaint(int row, int firstColumn, int lastColumn)
{
    Q_EMIT dataChanged(index(row, firstColumn), index(row, lastColumn));
}

int TKWRateGrid::RowDirection(int row) const
{
    QMutexLocker locker(&m_lock);
    if (row < 0 || row >= m_rows.size())
        return 0;
    return m_rows[row].State == 1 ? m_rows[row].Direction : Inactive;
}

void TKWRateGrid::DataCellDblClicked(int row, int column)
{
    const QString symbol = SymbolAt(row);
    if (symbol.isEmpty())
        return;
    if (column == ColArrow) {
        if (symbol.compare(u"USDCNY"_s, Qt::CaseInsensitive) != 0 &&
            symbol.compare(u"USDX"_s, Qt::CaseInsensitive) != 0)
            Q_EMIT OnSymbolNewChart(symbol);
        return;
    }
    if (m_rows[row].State == 0)
        return;
    Q_EMIT OnSymbolTrade(symbol, column == ColBid ? ttSell : column == ColAsk ? ttBuy : ttAll);
}

void TKWRateGrid::SetStale(bool stale)
{
    if (m_stale == stale)
        return;
    m_stale = stale;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, ColArrow), index(rowCount() - 1, columnCount() - 1));
}

void TKWRateGrid::DataRowSelected(int row)
{
    m_selected = SymbolAt(row);
    Q_EMIT OnSymbolSelected(m_selected);
}

QVariant TKWRateGrid::cellData(int row, int column, int role) const
{
    QMutexLocker locker(&m_lock);
    if (row >= m_rows.size())
        return {};
    const Row &r = m_rows[row];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (column) {
        case ColName:
            return r.sName;
        case ColArrow:
            return role == Qt::AccessibleTextRole ? QVariant(r.Direction > 0   ? u"up"_s
                                                             : r.Direction < 0 ? u"down"_s
                                                                               : u"level"_s)
                                                  : QVariant();
        case ColAsk:
            return r.Ask;
        case ColCode:
            return r.Symbol;
        default:
            return r.Bid;
        }
    case Qt::TextAlignmentRole:
        return column == ColName || column == ColCode ? int(Qt::AlignLeft | Qt::AlignVCenter)
               : column == ColArrow                   ? int(Qt::AlignCenter)
                                                      : int(Qt::AlignRight | Qt::AlignVCenter);
    case TradableRole:
        return r.State == 1;
    case Qt::ToolTipRole:
        return r.State == 1 ? QVariant()
                            : QVariant(FillPlaceholders(GetText(u"TradingOff"_s, u"%s 暂停交易"_s),
                                                        {r.sName}));
    case ArrowRole:
        return r.Direction;
    case InvertedRole:
        return !m_stale && column >= ColBid2 && column <= ColAsk && r.Countdown >= InvertedFrom;
    case StaleRole:
        return m_stale && column != ColName && column != ColCode;
    default:
        return {};
    }
}
