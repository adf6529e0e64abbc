#include "screens/RateGridView.h"

#include "screens/UKWAccountInfoGrid.h"
#include "screens/UKWColGrid.h"
#include "screens/UKWRateGrid.h"
#include "widgets/Palettes.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QPolygon>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

void paintRunMark(QPainter *p, const QRect &r, bool running)
{
    const QRect mark(r.left() + 4, r.center().y() - 6, 12, 12);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(running ? QColor(0x2E, 0xA0, 0x43) : QColor(0xC0, 0x39, 0x2B));
    p->drawEllipse(mark);
    p->setBrush(Qt::white);
    if (running)
        p->drawPolygon(QPolygon({mark.topLeft() + QPoint(4, 3), mark.topLeft() + QPoint(4, 9),
                                 mark.topLeft() + QPoint(9, 6)}));
    else
        p->drawRect(mark.adjusted(4, 4, -4, -4));
    p->restore();
}

void paintArrow(QPainter *p, const QRect &cell, int direction, const QuoteColors &c)
{
    const QPoint o = cell.center() - QPoint(5, 5);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (direction > 0) {
        p->setPen(c.rising);
        p->setBrush(c.rising);
        p->drawPolygon(QPolygon({o + QPoint(5, 0), o + QPoint(0, 10), o + QPoint(10, 10)}));
    } else if (direction < 0) {
        p->setPen(c.falling);
        p->setBrush(c.falling);
        p->drawPolygon(QPolygon({o, o + QPoint(10, 0), o + QPoint(5, 10)}));
    } else {
        p->setPen(QPen(c.falling, 2));
        p->drawLine(o + QPoint(0, 5), o + QPoint(10, 5));
    }
    p->restore();
}

} // namespace

TKWGridDelegate::TKWGridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void TKWGridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const QuoteColors &c = CurrentQuoteColors();
    if (index.data(TKWColGrid::FillerRole).toBool()) {
        p->fillRect(option.rect, option.palette.base());
        return;
    }
    const bool rateGrid = qobject_cast<const TKWRateGrid *>(index.model()) != nullptr;
    const int column = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    QColor background = option.palette.base().color();
    if (rateGrid)
        background = column >= TKWRateGrid::ColBid2 && column <= TKWRateGrid::ColAsk ? c.priceCell
                                                                                     : c.nameCell;
    else if (index.row() % 2 == 1)
        background = c.band;
    if (selected) {
        // A grid's own selection colour is one for the light look.
        const QVariant own = index.data(TKWColGrid::SelectionRole);
        const int bgr = own.toInt();
        background = own.isValid() && !IsDarkPalette()
                         ? QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF)
                         : c.selection;
    }
    QColor foreground = option.palette.text().color();
    if (rateGrid && !IsDarkPalette())
        foreground = Qt::black;
    const int direction = index.data(TKWColGrid::DirectionRole).toInt();
    if (index.data(TKWColGrid::FlickerRole).toBool()) {
        if (direction == -1)
            foreground = c.falling;
        else if (direction == 1)
            foreground = c.rising;
        else if (direction == TKWColGrid::Inactive)
            foreground = c.inactive;
    }
    if (index.data(TKWColGrid::InvertedRole).toBool()) {
        background = direction < 1 ? c.falling : c.rising;
        foreground = c.invertedText;
    }
    const bool stale = index.data(TKWColGrid::StaleRole).toBool();
    if (stale)
        foreground = c.inactive;
    p->fillRect(option.rect, background);
    QRect textRect = option.rect.adjusted(TextLeft, 0, -TextRight, 0);
    if (rateGrid && column == TKWRateGrid::ColArrow) {
        if (!stale) // a stale price has no direction
            paintArrow(p, option.rect, index.data(TKWColGrid::ArrowRole).toInt(), c);
        return;
    }
    if (rateGrid && column == TKWRateGrid::ColName) {
        const bool tradable = index.data(TKWColGrid::TradableRole).toBool();
        paintRunMark(p, option.rect, tradable);
        textRect.setLeft(option.rect.left() + 20);
        if (!tradable)
            foreground = c.inactive;
    }
    const QVariant arrow = rateGrid ? QVariant() : index.data(TKWColGrid::ArrowRole);
    if (arrow.isValid()) {
        paintArrow(p, QRect(option.rect.left(), option.rect.top(), 16, option.rect.height()),
                   arrow.toInt(), c);
        textRect.setLeft(option.rect.left() + 18);
    }
    QFont font = option.font;
    font.setBold(index.data(TKWAccountInfoGrid::TitleRole).toBool());
    p->setPen(foreground);
    p->setFont(font);
    const int align = index.data(Qt::TextAlignmentRole).toInt();
    p->drawText(textRect, align ? align : int(Qt::AlignLeft | Qt::AlignVCenter),
                index.data(Qt::DisplayRole).toString());
}

void TKWGridView::SetCodeColumnShown(bool shown)
{
    if (!m_codeColumn)
        return;
    m_codeColumn->setChecked(shown);
    setColumnHidden(TKWRateGrid::ColCode, !shown);
}

void TKWGridView::RestoreHeader(const QByteArray &state)
{
    horizontalHeader()->restoreState(state);
    SetCodeColumnShown(!isColumnHidden(TKWRateGrid::ColCode));
}

TKWGridView::TKWGridView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new TKWGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
}

void TKWGridView::SetGrid(TKWColGrid *grid)
{
    m_grid = grid;
    setModel(grid);
    connect(grid, &TKWColGrid::WidestTextGrew, this, &TKWGridView::FitColumn);
    connect(this, &QAbstractItemView::doubleClicked, grid,
            [grid](const QModelIndex &i) { grid->CellDoubleClicked(i.row(), i.column()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
            [grid](const QModelIndex &current) { grid->RowSelected(current.row()); });
    // A refresh chooses the selected row in the model; the view shows it.
    connect(grid, &QAbstractItemModel::modelReset, this, [this, grid] {
        const QSignalBlocker blocker(selectionModel());
        const int row = grid->SelectedRow();
        if (row >= 0 && row < grid->DataRowCount())
            selectRow(row);
        else
            clearSelection();
    });
}

void TKWGridView::FitColumns()
{
    for (int c = 0; m_grid && c < m_grid->columnCount(); ++c)
        FitColumn(c);
}

void TKWGridView::FitColumn(int column)
{
    if (!m_grid || !m_grid->IsFitted(column))
        return;
    QString sample = m_grid->WidestText(column);
    if (sample.isEmpty())
        return;
    // Any digit as wide as the widest: the text's own digits may change on a quote.
    for (QChar &c : sample)
        if (c.isDigit())
            c = u'8';
    // The cell loses a pixel to the grid line.
    const int needed = fontMetrics().horizontalAdvance(sample) + TKWGridDelegate::TextLeft +
                       TKWGridDelegate::TextRight + (showGrid() ? 1 : 0);
    if (columnWidth(column) < needed)
        setColumnWidth(column, needed);
}

void TKWGridView::ApplyRateGridLook(bool codeShown)
{
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
    verticalHeader()->setDefaultSectionSize(28);
    horizontalHeader()->setFixedHeight(22);
    horizontalHeader()->setHighlightSections(false);
    const int widths[TKWRateGrid::Columns] = {110, 18, 70, 80, 80, 70};
    for (int c = 0; c < TKWRateGrid::Columns; ++c)
        setColumnWidth(c, widths[c]);
    setColumnHidden(TKWRateGrid::ColBid2, true);
    // The code column is switched from the header's context menu; its state
    // travels with the header's saved state.
    m_codeColumn = new QAction(this);
    m_codeColumn->setObjectName(u"actQuoteCodeColumn"_s);
    m_codeColumn->setCheckable(true);
    horizontalHeader()->addAction(m_codeColumn);
    horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_codeColumn, &QAction::toggled, this,
            [this](bool on) { setColumnHidden(TKWRateGrid::ColCode, !on); });
    // The switch is named by the column's title, in the table's language.
    const auto name = [this] {
        m_codeColumn->setText(model()->headerData(TKWRateGrid::ColCode, Qt::Horizontal).toString());
    };
    if (model()) {
        name();
        connect(model(), &QAbstractItemModel::headerDataChanged, m_codeColumn, name);
    }
    SetCodeColumnShown(codeShown);
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(true);
}
