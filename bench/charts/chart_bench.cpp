// The chart on the quote path, offscreen: a chart page of 1,500 bars with MA in the
// price pane and MACD and KDJ panes, three positions and a pending order drawn.
//   BM_ChartTick: a quote folded into the last bar (three values put), every pane
//     run, every pane repainted and composed, at 1280x800;
//   BM_ChartTickNoPaint: the same without the repaint, for the share of the runs;
//   BM_ComposeCached: the baseline, the bare paint of the cached pane images;
//   BM_CrossHairMove: the cursor moved with the cross-hair on at 1920x1080: panes
//     repainted, no formula run;
//   BM_BarsArrived: series handed over, template compiled and run, first paint;
//   BM_MouseCrossHair: a mouse move over the chart with the cross-hair on and five
//     chart objects on the price pane (region, hover hit-test, repaint), 1920x1080;
//   BM_DragOneBar: a drag of one bar (its width in pixels), 1920x1080: a repaint from the
//     series already computed, no formula run;
//   BM_ComposeCached1080: the baseline of those two at their size.
#include "BenchRatio.h"
#include "charts/GP.h"
#include "charts/UChartData.h"
#include "charts/UStockChart.h"
#include "formula/TIndicators.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "model/UCustBillItem.h"
#include "quotes/TTickData.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Bars = 1500;
const ChartProduct Product{u"伦敦金"_s, u"XAUUSD"_s, u"XAUUSD"_s, 2};

const QByteArray &reply()
{
    static const QByteArray r = [] {
        QByteArray out = TChartDataContainer::MakeRequest(u"XAUUSD"_s, 30, 2, 8);
        std::mt19937 random(11);
        std::normal_distribution<double> step(0, 3);
        const qint64 now = QDateTime::currentSecsSinceEpoch() / 1800 * 1800;
        double price = 2000;
        for (int i = 0; i < Bars; ++i) {
            QByteArray bar(TChartDataContainer::BarRecordSize, '\0');
            const double open = price;
            price = std::max(100.0, price + step(random));
            const double values[] = {open, std::min(open, price) - 1, std::max(open, price) + 1,
                                     price, 0};
            qToLittleEndian<quint32>(quint32(now - qint64(Bars - 1 - i) * 1800), bar.data());
            for (int k = 0; k < 5; ++k)
                qToLittleEndian<double>(values[k], bar.data() + 4 + 8 * k);
            out += bar;
        }
        return out;
    }();
    return r;
}

TIndicators &library()
{
    static TIndicators lib;
    if (lib.Count() == 0)
        lib.LoadFromFile(QStringLiteral(QVX_BENCH_LIBRARY));
    return lib;
}

// A chart frame with its bars arrived and its template applied.
struct Page
{
    explicit Page(QSize size)
    {
        frame.resize(size);
        frame.Chart()->resize(size);
        frame.Chart()->SetIndicators(&library());
        frame.Chart()->SetTemplate({u"MA"_s, u"MACD"_s, u"KDJ"_s});
        frame.Load(Product, 30); // no server here: the reply below brings the bars
        // Three positions with stops and limits and a pending order on the chart.
        for (int i = 0; i < 4; ++i) {
            TCustBillItem *b = (i < 3 ? positions : pending).Add();
            b->BillId = u"B%1"_s.arg(i);
            b->Symbol = Product.Symbol;
            b->itype = i % 2;
            b->Qty = 1 + i;
            b->OpenPrice = 1990 + 10 * i;
            b->Stop = b->OpenPrice - 15;
            b->Limit = b->OpenPrice + 25;
        }
        frame.ObserveAccount(&positions, &pending);
        frame.Store()->SymbolCode = Product.Symbol;
        frame.Store()->SetRequest(TChartDataContainer::MakeRequest(u"XAUUSD"_s, 30, 2, 8));
        frame.Store()->HandleReply(reply());
        frame.Chart()->RenderImage();
    }
    TTickData tick(int i) const
    {
        TTickData t;
        t.setSymbol(Product.Symbol);
        const TChartData *last = frame.Store()->NewestBar();
        t.Bid = last->Close + ((i % 5) - 2) * 0.25;
        t.Ask = t.Bid + 0.5;
        t.Time = qint32(last->Time + 60); // inside the newest 30-minute bar
        return t;
    }
    TCustBills positions{TCustBills::OpenPositions}, pending{TCustBills::PendingOrders};
    TfrmStockChart frame;
};

void BM_ChartTick(benchmark::State &state)
{
    Page page(QSize(1280, 800));
    int i = 0;
    for (auto _ : state) {
        page.frame.Store()->ApplyTick(page.tick(i++));
        benchmark::DoNotOptimize(page.frame.Chart()->RenderImage());
    }
}
BENCHMARK(BM_ChartTick)->Unit(benchmark::kMicrosecond);

// The same quote without the repaint: fold, put and run only.
void BM_ChartTickNoPaint(benchmark::State &state)
{
    Page page(QSize(1280, 800));
    int i = 0;
    for (auto _ : state)
        page.frame.Store()->ApplyTick(page.tick(i++));
}
BENCHMARK(BM_ChartTickNoPaint)->Unit(benchmark::kMicrosecond);

void BM_ComposeCached(benchmark::State &state)
{
    Page page(QSize(1280, 800));
    for (auto _ : state)
        benchmark::DoNotOptimize(page.frame.Chart()->RenderImage());
}
BENCHMARK(BM_ComposeCached)->Unit(benchmark::kMicrosecond);

void BM_CrossHairMove(benchmark::State &state)
{
    Page page(QSize(1920, 1080));
    TGP &chart = *page.frame.Chart();
    chart.SetShowCursor(true);
    int x = 100;
    for (auto _ : state) {
        chart.SetCursorPos(x, 300);
        x = x >= 1700 ? 100 : x + 7;
        benchmark::DoNotOptimize(chart.RenderImage());
    }
}
BENCHMARK(BM_CrossHairMove)->Unit(benchmark::kMicrosecond);

void sendMouse(TGP &chart, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, chart.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&chart, &event);
}

void BM_MouseCrossHair(benchmark::State &state)
{
    Page page(QSize(1920, 1080));
    TGP &chart = *page.frame.Chart();
    chart.SetShowCursor(true);
    for (int i = 0; i < 5; ++i) {
        XXLine line;
        line.tool = i % 2 ? XXLine::GoldenSection : XXLine::GannFan;
        line.bar = {1200 + 20 * i, 1300 + 20 * i, 0};
        line.price = {float(1950 + 10 * i), float(2000 + 10 * i), 0};
        chart.Engine(0).ChartLines().push_back(line);
    }
    chart.RenderImage();
    int x = 100;
    for (auto _ : state) {
        sendMouse(chart, QEvent::MouseMove, QPoint(x, 300), Qt::NoButton);
        x = x >= 1700 ? 100 : x + 7;
        benchmark::DoNotOptimize(chart.RenderImage());
    }
}
BENCHMARK(BM_MouseCrossHair)->Unit(benchmark::kMicrosecond);

void BM_DragOneBar(benchmark::State &state)
{
    Page page(QSize(1920, 1080));
    TGP &chart = *page.frame.Chart();
    chart.SetLeftBar(600);
    chart.RenderImage();
    // The bars follow the pointer: one bar is a move of its width.
    const int bar = chart.Scale();
    int x = 800, step = bar;
    sendMouse(chart, QEvent::MouseButtonPress, QPoint(x, 300), Qt::LeftButton);
    for (auto _ : state) {
        // Back and forth over a hundred bars, so the view never meets an end.
        if (x >= 800 + 100 * bar || x <= 800)
            step = -step;
        x += step;
        sendMouse(chart, QEvent::MouseMove, QPoint(x, 300), Qt::LeftButton);
        benchmark::DoNotOptimize(chart.RenderImage());
    }
    sendMouse(chart, QEvent::MouseButtonRelease, QPoint(x, 300), Qt::NoButton);
}
BENCHMARK(BM_DragOneBar)->Unit(benchmark::kMicrosecond);

void BM_ComposeCached1080(benchmark::State &state)
{
    Page page(QSize(1920, 1080));
    for (auto _ : state)
        benchmark::DoNotOptimize(page.frame.Chart()->RenderImage());
}
BENCHMARK(BM_ComposeCached1080)->Unit(benchmark::kMicrosecond);

void BM_BarsArrived(benchmark::State &state)
{
    Page page(QSize(1280, 800));
    for (auto _ : state) {
        page.frame.Store()->HandleReply(reply());
        benchmark::DoNotOptimize(page.frame.Chart()->RenderImage());
    }
}
BENCHMARK(BM_BarsArrived)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Page check(QSize(1280, 800));
    if (check.frame.Chart()->TechWindows() != 3 || check.frame.Chart()->BarCount() != Bars) {
        std::fprintf(stderr, "the chart did not get its bars and three panes\n");
        return EXIT_FAILURE;
    }
    return runWithRatios(argc, argv,
                         {{"BM_ChartTick", "BM_ComposeCached"},
                          {"BM_ChartTickNoPaint", "BM_ChartTick"},
                          {"BM_CrossHairMove", "BM_ComposeCached"},
                          {"BM_BarsArrived", "BM_ChartTick"},
                          {"BM_MouseCrossHair", "BM_ComposeCached1080"},
                          {"BM_DragOneBar", "BM_ComposeCached1080"}});
}
