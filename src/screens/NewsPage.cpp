#include "screens/NewsPage.h"

#include "foundation/IniFile.h"
#include "foundation/ToolsPaths.h"
#include "model/USYSResources.h"
#include "screens/MarketNewsFetcher.h"
#include "screens/RateGridView.h"
#include "screens/UFormNewsDetail.h"
#include "screens/UKWRSSNewsGrid.h"
#include "session/UAppDM.h"
#include "widgets/Palettes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int IconWidth = 18;

// The "NEWS" mark before each time: a small folded paper with lines.
void paintNewsIcon(QPainter *p, const QRect &cell)
{
    const QRect r(cell.left() + 3, cell.center().y() - 6, 12, 12);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(QColor(0x4A, 0x6F, 0xA5), 1));
    p->setBrush(QColor(0xF4, 0xF7, 0xFB));
    p->drawRoundedRect(r.adjusted(0, 0, -1, -1), 2, 2);
    for (int y = 3; y <= 9; y += 3)
        p->drawLine(r.left() + 3, r.top() + y, r.right() - 3, r.top() + y);
    p->restore();
}

// The grids' delegate, with the mark painted left of the time column's text.
class NewsDelegate final : public QStyledItemDelegate
{
public:
    explicit NewsDelegate(QObject *parent) : QStyledItemDelegate(parent), m_cells(nullptr) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (index.column() != TKWRSSNewsGrid::ColTime ||
            index.data(TKWColGrid::FillerRole).toBool()) {
            m_cells.paint(p, option, index);
            return;
        }
        const QuoteColors &c = CurrentQuoteColors();
        QColor background = index.row() % 2 == 1 ? c.band : option.palette.base().color();
        if (option.state & QStyle::State_Selected)
            background = c.selection;
        p->fillRect(QRect(option.rect.left(), option.rect.top(), IconWidth, option.rect.height()),
                    background);
        paintNewsIcon(p, option.rect);
        QStyleOptionViewItem text(option);
        text.rect.setLeft(option.rect.left() + IconWidth);
        m_cells.paint(p, text, index);
    }

private:
    TKWGridDelegate m_cells;
};

} // namespace

TNewsPage::TNewsPage(TAppDM &dm, QWidget *parent)
    : QWidget(parent), m_grid(new TKWRSSNewsGrid(this)), m_view(new TKWGridView),
      m_fetcher(new TMarketNewsFetcher(this))
{
    setObjectName(u"pnNews"_s);
    m_grid->Resources = dm.Resources.get();
    m_grid->SetupTitles();
    m_view->setObjectName(u"TKWRSSNewsGrid"_s);
    m_view->setAccessibleName(u"市场新闻"_s);
    m_view->SetGrid(m_grid);
    m_view->setItemDelegate(new NewsDelegate(m_view));
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The default width, or the time's own where the font is larger.
    const int timeText = m_view->fontMetrics().horizontalAdvance(u"0000.00.00 00:00"_s) + 12;
    m_view->setColumnWidth(TKWRSSNewsGrid::ColTime,
                           qMax(TKWRSSNewsGrid::TimeWidth, timeText) + IconWidth);
    m_view->setColumnWidth(TKWRSSNewsGrid::ColTitle, TKWRSSNewsGrid::TitleWidth);
    m_view->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *noFeed = new QLabel(dm.Resources->GetText(
        u"TNewsPage"_s, u"NoFeed"_s,
        u"未设置新闻源: 在 CntConfig.ini 的 [News] 节中以 ChineseFeed= 或 EnglishFeed= 给出 RSS "
        u"地址, 然后重新启动."_s));
    noFeed->setObjectName(u"lblNoFeed"_s);
    noFeed->setTextFormat(Qt::PlainText);
    noFeed->setWordWrap(true);
    noFeed->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(noFeed);
    layout->addWidget(m_view);

    const IniFile ini(JoinPath({dm.AppDir, u"CntConfig.ini"_s}));
    m_fetcher->FeedUrl = NewsFeedFor(dm.Resources->LanguageCode(),
                                     ini.readString(u"News"_s, u"ChineseFeed"_s, QString()),
                                     ini.readString(u"News"_s, u"EnglishFeed"_s, QString()));
    // Nothing is fetched without a feed: the page says so instead of staying blank.
    noFeed->setVisible(m_fetcher->FeedUrl.isEmpty());
    connect(m_fetcher, &TMarketNewsFetcher::Fetched, m_grid, &TKWRSSNewsGrid::Fill);
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { RowDoubleClicked(index.row()); });
}

void TNewsPage::Start()
{
    m_fetcher->Start();
}

void TNewsPage::RowDoubleClicked(int row)
{
    if (row < 0 || row >= m_grid->DataRowCount())
        return;
    if (!m_detail)
        m_detail = new TFormNewsDetail(this);
    m_detail->ShowItem(m_grid->DetailCaption(row), m_grid->Item(row).description);
}
