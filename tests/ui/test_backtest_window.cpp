// The strategy tester window against qvxserver: a run shows the summary, the
// trades and the curve; an optimisation fills its table, whose double-click runs
// that set.
#include "WaitFor.h"
#include "WindowFixture.h"
#include "charts/ChartArea.h"
#include "charts/GP.h"
#include "charts/UKWChartXMng.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "foundation/UClientConfig.h"
#include "model/USYSResources.h"
#include "screens/BacktestWindow.h"
#include "screens/ReportPreview.h"
#include "session/UAppDM.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class BacktestWindowTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        QFile::copy(QStringLiteral(QVX_SOURCE_DIR "/resources/Chart.ind"),
                    dir.filePath(u"Chart.ind"_s));
        ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
        window = new TfrmBacktest(*dm);
        window->SelectProduct(u"XAUUSD"_s, 60);
        window->show();
    }
    void TearDown() override
    {
        delete window;
        WindowFixture::TearDown();
    }

    // Starts the run and waits for its end (bounded).
    bool finish(const std::function<void()> &start)
    {
        QSignalSpy finished(window, &TfrmBacktest::Finished);
        start();
        return !finished.isEmpty() || finished.wait(30000);
    }
    void shot(const QString &name)
    {
        const QString shots = qEnvironmentVariable("QVX_SHOT_DIR");
        if (!shots.isEmpty())
            window->grab().save(shots + u'/' + name + u".png"_s);
    }
    template <class T> T *child(const char16_t *name)
    {
        return window->findChild<T *>(QString::fromUtf16(name));
    }

    TfrmBacktest *window = nullptr;
};

TEST_F(BacktestWindowTest, RunShowsTheSummaryTradesAndCurve)
{
    ASSERT_EQ(child<QComboBox>(u"cmbStrategy")->currentData().toString(), u"MACROSS"_s);
    ASSERT_TRUE(finish([this] { window->Run(); }));
    const BacktestResult &r = window->Result();
    ASSERT_GT(r.summary.trades, 0) << child<QLabel>(u"lblStatus")->text().toStdString();
    EXPECT_EQ(child<QTableWidget>(u"tblTrades")->rowCount(), r.summary.trades);
    EXPECT_EQ(child<QTableWidget>(u"tblSummary")->item(4, 0)->text(),
              QString::number(r.summary.trades));
    // The curve is drawn: not one colour.
    const QImage curve = child<QLabel>(u"imgEquity")->pixmap().toImage();
    ASSERT_FALSE(curve.isNull());
    bool drawn = false;
    for (int x = 0; x < curve.width() && !drawn; x += 3)
        for (int y = 0; y < curve.height() && !drawn; y += 3)
            drawn = curve.pixel(x, y) != curve.pixel(0, 0);
    EXPECT_TRUE(drawn);
    shot(u"backtest-result"_s);
}

// In English the window, its figures and its trades' sides and reasons speak it.
TEST_F(BacktestWindowTest, InEnglishTheRunIsLabelledInEnglish)
{
    dm->ClientConfig->LanguageName = u"English"_s;
    dm->Resources->FileName = LanguageFileName(dir.path(), u"English"_s);
    dm->Resources->LoadFromFile();
    delete window;
    window = new TfrmBacktest(*dm);
    window->SelectProduct(u"XAUUSD"_s, 60);
    window->show();
    EXPECT_EQ(window->windowTitle(), u"Strategy tester"_s);
    ASSERT_TRUE(finish([this] { window->Run(); }));
    ASSERT_GT(window->Result().summary.trades, 0);
    QTableWidget *summary = child<QTableWidget>(u"tblSummary");
    EXPECT_EQ(summary->verticalHeaderItem(0)->text(), u"Net profit"_s);
    QTableWidget *trades = child<QTableWidget>(u"tblTrades");
    const QStringList sides = {u"Buy"_s, u"Sell"_s};
    const QStringList reasons = {u"Signal"_s, u"Reverse"_s, u"Stop"_s, u"Limit"_s, u"End"_s};
    for (int r = 0; r < trades->rowCount(); ++r) {
        EXPECT_TRUE(sides.contains(trades->item(r, 1)->text()))
            << trades->item(r, 1)->text().toStdString();
        EXPECT_TRUE(reasons.contains(trades->item(r, 5)->text()))
            << trades->item(r, 5)->text().toStdString();
    }
    shot(u"backtest-result-english"_s);
}

TEST_F(BacktestWindowTest, OptimisationFillsTheTableAndADoubleClickRunsTheSet)
{
    QTableWidget *params = child<QTableWidget>(u"tblParams");
    ASSERT_EQ(params->rowCount(), 2);
    for (const auto &[row, from, to, step] :
         {std::tuple{0, u"5"_s, u"15"_s, u"5"_s}, std::tuple{1, u"20"_s, u"60"_s, u"10"_s}}) {
        params->item(row, 2)->setText(from);
        params->item(row, 3)->setText(to);
        params->item(row, 4)->setText(step);
    }
    // A run asked for while the sweep fetches or runs is not started.
    ASSERT_TRUE(finish([this] {
        window->Optimise();
        window->Run();
    }));
    QTableWidget *sweep = child<QTableWidget>(u"tblSweep");
    ASSERT_EQ(sweep->rowCount(), 15) << child<QLabel>(u"lblStatus")->text().toStdString();
    for (int r = 1; r < sweep->rowCount(); ++r)
        EXPECT_GE(sweep->item(r - 1, 2)->data(Qt::DisplayRole).toDouble(),
                  sweep->item(r, 2)->data(Qt::DisplayRole).toDouble());
    shot(u"backtest-optimisation"_s);
    const double best = sweep->item(0, 2)->data(Qt::DisplayRole).toDouble();
    ASSERT_TRUE(finish([&] { Q_EMIT sweep->cellDoubleClicked(0, 0); }));
    EXPECT_EQ(params->item(0, 1)->text(), sweep->item(0, 0)->text());
    EXPECT_NEAR(window->Result().summary.netProfit, best, 0.006);

    // As qvxcli's --sort dd --top 4: the four smallest drawdowns, smallest first.
    std::vector<double> drawdowns;
    for (int r = 0; r < sweep->rowCount(); ++r)
        drawdowns.push_back(sweep->item(r, 4)->data(Qt::DisplayRole).toDouble());
    std::sort(drawdowns.begin(), drawdowns.end());
    QComboBox *sort = child<QComboBox>(u"cmbSort");
    sort->setCurrentIndex(sort->findData(int(OptimisationOrder::Drawdown)));
    child<QSpinBox>(u"edtTop")->setValue(4);
    ASSERT_EQ(sweep->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(sweep->item(r, 4)->data(Qt::DisplayRole).toDouble(), drawdowns[size_t(r)]);
    // All again, by net profit.
    child<QSpinBox>(u"edtTop")->setValue(0);
    sort->setCurrentIndex(sort->findData(int(OptimisationOrder::NetProfit)));
    ASSERT_EQ(sweep->rowCount(), 15);
    EXPECT_EQ(sweep->item(0, 2)->data(Qt::DisplayRole).toDouble(), best);
}

// Export opens the report preview of the run shown, whose exports write its summary
// and trades.
TEST_F(BacktestWindowTest, ExportPreviewsTheRunAndWritesItsFiles)
{
    ASSERT_TRUE(finish([this] { window->Run(); }));
    const BacktestResult &r = window->Result();
    ASSERT_GT(r.summary.trades, 0);
    ASSERT_TRUE(child<QPushButton>(u"btnExport")->isEnabled());
    const QString html = dir.filePath(u"run.html"_s), csv = dir.filePath(u"csv"_s);
    ASSERT_TRUE(QDir().mkpath(csv));
    bool previewed = false;
    QTimer::singleShot(0, window, [&] {
        auto *preview = qobject_cast<TfrmReportPreview *>(QApplication::activeModalWidget());
        if (preview) {
            previewed = preview->ExportHtml(html) && preview->ExportCsv(csv);
            preview->reject();
        }
    });
    QTest::mouseClick(child<QPushButton>(u"btnExport"), Qt::LeftButton);
    ASSERT_TRUE(previewed);
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(QString::number(r.summary.finalEquity, 'f', 2)));
    QFile trades(csv + u"/DBBacktestTrades.csv"_s);
    ASSERT_TRUE(trades.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = trades.readAll().trimmed().split('\n');
    EXPECT_EQ(lines.size(), r.summary.trades + 1);
}

// From the chart's pop-up menu: the page's product and period, its fills marked
// on the page as arrows at the fill prices.
TEST_F(BacktestWindowTest, TheChartMenuOpensItForThePageAndTheFillsAreMarked)
{
    TChartArea area(dir.path());
    TKWChartXMng &pages = *area.Pages();
    pages.Connection = dm->ClientConfig->ChartConnection();
    area.resize(1000, 600);
    area.show();
    pages.AddEmptyPage();
    ASSERT_TRUE(pages.OpenSymbolChart({u"伦敦金"_s, u"XAUUSD"_s, u"XAUUSD"_s, 2}, 240));
    TfrmStockChart *frame = pages.ActiveFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->Loaded(); }, 10000));
    QSignalSpy asked(&area, &TChartArea::BacktestRequested);
    QAction *entry = nullptr;
    for (QAction *a : frame->Chart()->PopupMenu()->actions())
        if (a->text() == u"策略测试"_s)
            entry = a;
    ASSERT_TRUE(entry);
    entry->trigger();
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked[0][0].value<TfrmStockChart *>(), frame);
    delete window;
    window = OpenBacktestWindow(*dm, nullptr, frame);
    EXPECT_EQ(child<QComboBox>(u"cmbPeriod")->currentText(), u"H4"_s);
    ASSERT_TRUE(finish([this] { window->Run(); }));
    const BacktestResult &r = window->Result();
    ASSERT_GT(r.summary.trades, 0);
    int marks = 0;
    for (const XXLine &l : frame->Chart()->Engine(0).ChartLines())
        marks += l.name == u"backtest"_s && l.tool == XXLine::Text;
    EXPECT_EQ(marks, 2 * r.summary.trades);
    const QString shots = qEnvironmentVariable("QVX_SHOT_DIR");
    if (!shots.isEmpty())
        area.grab().save(shots + u"/backtest-chart.png"_s);
    // Again: the marks of the run before go.
    ASSERT_TRUE(finish([this] { window->Run(); }));
    marks = 0;
    for (const XXLine &l : frame->Chart()->Engine(0).ChartLines())
        marks += l.name == u"backtest"_s;
    EXPECT_EQ(marks, 2 * window->Result().summary.trades);
}

} // namespace
