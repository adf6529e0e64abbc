#include "screens/RateGridView.h"

#include "screens/UKWAccountInfoGrid.h"
#include "screens/UKWColGrid.h"
#include "screens/UKWRateGrid.h"
#include "widgets/Palettes.h"

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QPaintEvent>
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

// The arrow of a direction drawn at o, its 10 x 10 box's top left.
void drawArrow(QPainter &p, const QPoint &o, int direction, const QuoteColors &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    if (direction > 0) {
        p.setPen(c.rising);
        p.setBrush(c.rising);
        p.drawPolygon(QPolygon({o + QPoint(5, 0), o + QPoint(0, 10), o + QPoint(10, 10)}));
    } else if (direction < 0) {
        p.setPen(c.falling);
        p.setBrush(c.falling);
        p.drawPolygon(QPolygon({o, o + QPoint(10, 0), o + QPoint(5, 10)}));
    } else {
        p.setPen(QPen(c.falling, 2));
        p.drawLine(o + QPoint(0, 5), o + QPoint(10, 5));
    }
}

// The pen reaches this far out of the arrow's box.
constexpr int ArrowMargin = 2;

} // namespace

// The arrows drawn once per colour pair, background and device scale, then copied:
// drawn on their cell's background, a copy needs no blending.
const QPixmap &TKWGridDelegate::arrow(int direction, const QuoteColors &c, qreal scale,
                                      const QColor &background) const
{
    if (m_arrowRising != c.rising.rgba() || m_arrowFalling != c.falling.rgba() ||
        m_arrowScale != scale || m_arrows.size() > 32) {
        m_arrowRising = c.rising.rgba();
        m_arrowFalling = c.falling.rgba();
        m_arrowScale = scale;
        m_arrows.clear();
    }
    direction = qBound(-1, direction, 1);
    const quint64 key = quint64(background.rgba()) << 2 | quint64(direction + 1);
    auto it = m_arrows.find(key);
    if (it == m_arrows.end()) {
        const int side = 10 + 2 * ArrowMargin;
        QPixmap pixmap(QSize(side, side) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(background);
        QPainter p(&pixmap);
        drawArrow(p, QPoint(ArrowMargin, ArrowMargin), direction, c);
        p.end();
        it = m_arrows.insert(key, pixmap);
    }
    return *it;
}

// The grid's lines are the cell's right and bottom edge: plain fills, cheaper per
// cell than the view's pen on every repaint. Returns the rest of the cell.
QRect TKWGridDelegate::gridCell(QPainter *p, const QStyleOptionViewItem &option) const
{
    const QRect &r = option.rect;
    // The style's colour for them follows the palette: asked again only when it changes.
    const QWidget *view = option.widget;
    if (view && (option.palette.cacheKey() != m_gridPalette || view->style() != m_gridStyle)) {
        m_gridPalette = option.palette.cacheKey();
        m_gridStyle = view->style();
        m_gridLine = QColor::fromRgba(
            QRgb(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view)));
    }
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), m_gridLine);
    p->fillRect(QRect(r.left(), r.bottom(), r.width() - 1, 1), m_gridLine);
    return r.adjusted(0, 0, -1, -1);
}

void TKWGridDelegate::paintArrow(QPainter *p, const QRect &cell, int direction,
                                 const QuoteColors &c, const QColor &background) const
{
    const QPoint o = cell.center() - QPoint(5, 5) - QPoint(ArrowMargin, ArrowMargin);
    p->drawPixmap(o, arrow(direction, c, p->device()->devicePixelRatioF(), background));
}

TKWGridDelegate::TKWGridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void TKWGridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const QuoteColors &c = CurrentQuoteColors();
    const QRect cell = gridCell(p, option);
    if (index.data(TKWColGrid::FillerRole).toBool()) {
        p->fillRect(cell, option.palette.base());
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
    p->fillRect(cell, background);
    QRect textRect = cell.adjusted(TextLeft, 0, -TextRight, 0);
    if (rateGrid && column == TKWRateGrid::ColArrow) {
        if (!stale) // a stale price has no direction
            paintArrow(p, cell, index.data(TKWColGrid::ArrowRole).toInt(), c, background);
        return;
    }
    if (rateGrid && column == TKWRateGrid::ColName) {
        const bool tradable = index.data(TKWColGrid::TradableRole).toBool();
        paintRunMark(p, cell, tradable);
        textRect.setLeft(cell.left() + 20);
        if (!tradable)
            foreground = c.inactive;
    }
    const QVariant arrow = rateGrid ? QVariant() : index.data(TKWColGrid::ArrowRole);
    if (arrow.isValid()) {
        paintArrow(p, QRect(cell.left(), cell.top(), 16, cell.height()), arrow.toInt(), c,
                   background);
        textRect.setLeft(cell.left() + 18);
    }
    const bool bold = index.data(TKWAccountInfoGrid::TitleRole).toBool();
    if (p->pen().color() != foreground || p->pen().style() != Qt::SolidLine)
        p->setPen(foreground); // most cells of a paint share one
    const int data = index.data(Qt::TextAlignmentRole).toInt();
    const int align = data ? data : int(Qt::AlignLeft | Qt::AlignVCenter);
    const QString text = index.data(Qt::DisplayRole).toString();
    TGlyphText &glyphs = m_glyphs[bold];
    // The view's font is shared by every cell: a copy made bold only when it changes.
    if (!glyphs.Made() || option.font != m_glyphFonts[bold]) {
        m_glyphFonts[bold] = option.font;
        QFont font = option.font;
        font.setBold(bold);
        glyphs.SetFont(font);
    }
    if (!glyphs.Draw(*p, textRect, align, text, background.rgba())) {
        p->setFont(glyphs.Font());
        p->drawText(textRect, align, text);
    }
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
    setShowGrid(false); // the delegate draws each cell's grid lines
    // The viewport's background is filled only outside the cells (paintEvent).
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TKWGridView::cellsArea() const
{
    const QHeaderView *columns = horizontalHeader();
    const QHeaderView *rows = verticalHeader();
    if (isRightToLeft() || columns->count() == 0 || rows->count() == 0)
        return {};
    return QRect(-columns->offset(), -rows->offset(), columns->length(), rows->length());
}

void TKWGridView::paintEvent(QPaintEvent *event)
{
    const QRect cells = cellsArea();
    QPainter p(viewport());
    const QBrush &base = viewport()->palette().brush(viewport()->backgroundRole());
    for (const QRect &r : event->region() - cells)
        p.fillRect(r, base);
    if (cells.isEmpty()) { // right to left, or no cells: QTableView paints
        p.end();
        QTableView::paintEvent(event);
        return;
    }
    paintCells(p, event->region() & cells);
}

// The cells are painted here, not by QTableView's paint, whose work per cell these
// grids never need (spans, the grid's pen, delegates per row or column, the row
// panel under a cell the delegate fills whole); each cell gets the states the
// delegate reads (selected, enabled, focus) as QTableView gives them.
void TKWGridView::paintCells(QPainter &p, const QRegion &region)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State viewState = option.state;
    const QHeaderView *columns = horizontalHeader();
    const QHeaderView *rows = verticalHeader();
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    QAbstractItemDelegate *delegate = itemDelegate();
    for (const QRect &area : region) {
        const int top = rows->visualIndexAt(area.top());
        const int bottom = rows->visualIndexAt(area.bottom());
        const int left = columns->visualIndexAt(area.left());
        const int right = columns->visualIndexAt(area.right());
        for (int v = top; v <= (bottom < 0 ? rows->count() - 1 : bottom); ++v) {
            const int row = rows->logicalIndex(v);
            if (rows->isSectionHidden(row))
                continue;
            const int y = rowViewportPosition(row), height = rowHeight(row);
            for (int h = left; h <= (right < 0 ? columns->count() - 1 : right); ++h) {
                const int column = columns->logicalIndex(h);
                if (columns->isSectionHidden(column))
                    continue;
                const QModelIndex index = model()->index(row, column, rootIndex());
                option.rect = QRect(columnViewportPosition(column), y, columnWidth(column), height);
                option.state = viewState;
                if (selectionModel()->isSelected(index))
                    option.state |= QStyle::State_Selected;
                if (viewState & QStyle::State_Enabled) {
                    const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
                    if (!enabled)
                        option.state &= ~QStyle::State_Enabled;
                    option.palette.setCurrentColorGroup(enabled ? QPalette::Normal
                                                                : QPalette::Disabled);
                }
                if (focus && index == current)
                    option.state |= QStyle::State_HasFocus;
                delegate->paint(&p, option, index);
            }
        }
    }
}

void TKWGridView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QList<int> &roles)
{
    // Qt's update of a changed row reaches a pixel into the next one, whose cells are
    // then painted anew: a quote's row updates only its own changed cells.
    if (topLeft.row() != bottomRight.row() || !isVisible() || QAccessible::isActive()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // From the headers alone (these grids have no spans): no model call per cell.
    QRect cells;
    const int row = topLeft.row();
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c)
        if (!isColumnHidden(c))
            cells |= QRect(columnViewportPosition(c), rowViewportPosition(row), columnWidth(c),
                           rowHeight(row));
    viewport()->update(cells & viewport()->rect());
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
    // The cell loses a pixel to its grid line.
    const int needed = fontMetrics().horizontalAdvance(sample) + TKWGridDelegate::TextLeft +
                       TKWGridDelegate::TextRight + 1;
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
}
