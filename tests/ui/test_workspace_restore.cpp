// The workspace across a restart of the main window: chart pages, periods, the
// tiles, the bottom tab and the window's size come back as they were left.
#include "WaitFor.h"
#include "WindowFixture.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "charts/GP.h"
#include "charts/UKWChartXMng.h"
#include "formula/Tbian.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "screens/RateGridView.h"
#include "screens/UKWRateGrid.h"
#include "session/UAppDM.h"
#include "session/Workspace.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMutexLocker>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

struct PageSeen
{
    QString caption;
    int period;
    bool operator==(const PageSeen &) const = default;
};

QList<PageSeen> pagesOf(const TfrmExplorer &window)
{
    const TKWChartXMng *pages = window.findChild<TChartArea *>()->Pages();
    QList<PageSeen> seen;
    for (int i = 0; i < pages->count(); ++i)
        seen.append({pages->tabText(i), pages->Page(i)->Period});
    return seen;
}

} // namespace

TEST_F(WindowFixture, TheWorkspaceComesBackAfterARestart)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_SOURCE_DIR "/resources/Chart.ind"),
                            dir.filePath(u"Chart.ind"_s)));
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    ChartProduct gold, silver;
    {
        QMutexLocker locker(&dm->Products->mutex());
        ASSERT_GE(dm->Products->Count(), 2);
        for (auto [p, product] :
             {std::pair{dm->Products->at(0), &gold}, std::pair{dm->Products->at(1), &silver}})
            *product = {p->sName, p->Symbol, p->DSymbol, p->Digit};
    }
    QList<PageSeen> left;
    ChartPageState goldState;
    {
        TfrmExplorer window(*dm);
        window.ShowAsLeft(); // the first start: no workspace yet
        TChartArea *chart = window.findChild<TChartArea *>();
        // The start timer opens the first product's page.
        ASSERT_TRUE(WaitFor(
            [&] {
                return chart->Pages()->count() == 1 &&
                       !chart->Pages()->Page(0)->SymbolCode.isEmpty();
            },
            10000));
        chart->SetPeriod(60);
        // The gold page gets two panes of its own heights and a trend line.
        TfrmStockChart *first = chart->Pages()->ActiveFrame();
        ASSERT_TRUE(WaitFor([&] { return first->Loaded() && first->Period() == 60; }, 10000));
        TGP *gp = first->Chart();
        gp->SetTemplate({u"MA"_s, u"MACD"_s});
        gp->ApplyTemplate();
        ASSERT_EQ(gp->PaneHeights().size(), 2);
        const int sum = gp->PaneHeights()[0] + gp->PaneHeights()[1];
        gp->SetPaneHeights({sum * 4 / 5, sum - sum * 4 / 5});
        XXLine line;
        line.tool = XXLine::TrendLine;
        const int bars = gp->BarCount();
        line.bar = {bars - 40, bars - 10, 0}; // in view, for the picture
        const Tbian *close = gp->Engine(0).FindSeries(u"close"_s);
        ASSERT_NE(close, nullptr);
        const float last = float((*close)[close->count() - 1]);
        line.price = {last - 8, last + 4, 0};
        gp->Engine(0).ChartLines().push_back(line);
        goldState = first->State();
        chart->OpenProduct(silver, 5, 0, 0);
        chart->OpenProduct(gold, 1440, 0, 0);
        chart->Pages()->setCurrentIndex(1);
        window.findChild<QComboBox *>(u"cmbProListType"_s)->setCurrentIndex(1);
        auto *tabs = window.findChild<QTabWidget *>(u"PageControl1"_s);
        tabs->setCurrentWidget(tabs->findChild<QWidget *>(u"tblAccount"_s));
        window.showNormal();
        window.resize(1400, 880);
        left = pagesOf(window);
        ASSERT_EQ(left.size(), 3);
        EXPECT_EQ(left[0].period, 60);
        window.close();
    }
    ASSERT_TRUE(QFile::exists(WorkspaceFileName(dm->AppDir)));

    TfrmExplorer again(*dm);
    again.ShowAsLeft();
    ASSERT_TRUE(WaitFor([&] { return pagesOf(again).size() == 3; }, 10000));
    EXPECT_EQ(pagesOf(again), left);
    EXPECT_EQ(again.findChild<TChartArea *>()->Pages()->currentIndex(), 1);
    EXPECT_EQ(again.findChild<QComboBox *>(u"cmbProListType"_s)->currentIndex(), 1);
    EXPECT_EQ(again.findChild<QTabWidget *>(u"PageControl1"_s)->currentWidget()->objectName(),
              u"tblAccount"_s);
    EXPECT_EQ(again.size(), QSize(1400, 880));
    EXPECT_FALSE(again.isMaximized());
    // The period buttons show the page in front (M5), not the one new pages start with.
    TChartArea *chart = again.findChild<TChartArea *>();
    int checked = 0;
    for (const QAction *a : chart->Actions().periods)
        checked = a->isChecked() ? a->data().toInt() : checked;
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(chart->Period(), 5);
    // The gold page, brought to the front, has its panes' proportions and its line.
    chart->Pages()->setCurrentIndex(0);
    TfrmStockChart *gold0 = chart->Pages()->ActiveFrame();
    ASSERT_TRUE(WaitFor([&] { return gold0->Loaded() && gold0->Chart()->height() > 100; }, 10000));
    const QVector<int> heights = gold0->Chart()->PaneHeights();
    ASSERT_EQ(heights.size(), 2);
    EXPECT_NEAR(double(heights[0]) / (heights[0] + heights[1]), 0.8, 0.01);
    EXPECT_EQ(gold0->State().drawings, goldState.drawings);
    EXPECT_EQ(gold0->Chart()->Template(), goldState.indicators);
    EXPECT_EQ(chart->Period(), 60); // the buttons follow a page switch
    if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty()) {
        WaitFor([] { return false; }, 1500); // the pages' bars
        again.grab().save(dir + u"/workspace-restored.png"_s);
    }
}

// The quote grid's symbol-code column starts on in English and off in Chinese; a
// switch from the header's menu is kept across a restart.
TEST_F(WindowFixture, TheQuoteGridsCodeColumnFollowsTheLanguageAndIsRemembered)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    QString firstSymbol;
    {
        QMutexLocker locker(&dm->Products->mutex());
        ASSERT_GE(dm->Products->Count(), 1);
        firstSymbol = dm->Products->at(0)->Symbol;
    }
    const struct
    {
        QString language, title;
        bool shown;
    } cases[] = {{u"English"_s, u"Code"_s, true}, {u"Simplified"_s, u"代码"_s, false}};
    for (const auto &c : cases) {
        QFile::remove(WorkspaceFileName(dm->AppDir));
        dm->Resources->FileName = LanguageFileName(dir.path(), c.language);
        dm->Resources->LoadFromFile();
        const auto shown = [](const TfrmExplorer &window) {
            const auto *grid = window.findChild<TKWGridView *>(u"pnTickGrid"_s);
            const auto *action = window.findChild<QAction *>(u"actQuoteCodeColumn"_s);
            EXPECT_TRUE(grid && action);
            if (!grid || !action)
                return std::pair{false, false};
            return std::pair{!grid->isColumnHidden(TKWRateGrid::ColCode), action->isChecked()};
        };
        {
            TfrmExplorer window(*dm);
            window.ShowAsLeft();
            EXPECT_EQ(shown(window), std::pair(c.shown, c.shown)) << c.language.toStdString();
            auto *grid = window.findChild<TKWGridView *>(u"pnTickGrid"_s);
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->model()->headerData(TKWRateGrid::ColCode, Qt::Horizontal), c.title);
            EXPECT_EQ(grid->model()->index(0, TKWRateGrid::ColCode).data(), firstSymbol);
            auto *action = window.findChild<QAction *>(u"actQuoteCodeColumn"_s);
            ASSERT_TRUE(action);
            EXPECT_EQ(action->text(), c.title);
            action->trigger();
            EXPECT_EQ(shown(window), std::pair(!c.shown, !c.shown));
            window.close();
        }
        TfrmExplorer again(*dm);
        again.ShowAsLeft();
        EXPECT_EQ(shown(again), std::pair(!c.shown, !c.shown)) << c.language.toStdString();
    }
}
