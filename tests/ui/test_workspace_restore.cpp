// The workspace across a restart of the main window: chart pages, periods, the
// tiles, the bottom tab and the window's size come back as they were left.
#include "WaitFor.h"
#include "WindowFixture.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "charts/UKWChartXMng.h"
#include "model/UProducts.h"
#include "session/UAppDM.h"
#include "session/Workspace.h"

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
    if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty()) {
        WaitFor([] { return false; }, 1500); // the pages' bars
        again.grab().save(dir + u"/workspace-restored.png"_s);
    }
}
