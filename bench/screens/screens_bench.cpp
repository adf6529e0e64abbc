// The main window's quote paths: a quote into the quote grid (model and view, only
// the changed row repainted) against refreshing the whole grid, and the model's
// share of it; a quote into a tile
// (state and paint) against filling the tile's picture; the account line after a
// quote with 1,000 positions (set and painted) against recomputing the figures
// alone and against the rich-text label it replaced.
#include "BenchRatio.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "screens/AccountLine.h"
#include "screens/RateGridView.h"
#include "screens/TileRenderer.h"
#include "screens/UKWRateGrid.h"
#include "session/DisplayTexts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int ProductCount = 50;

QString symbolName(int i)
{
    return u"SYM%1"_s.arg(i, 2, 10, QLatin1Char('0'));
}

void fillProducts(TProducts &products)
{
    for (int i = 0; i < ProductCount; ++i) {
        TProductItem *p = products.Add();
        p->Symbol = symbolName(i);
        p->sName = u"产品%1"_s.arg(i);
        p->Digit = 4;
        p->State = 1;
        p->Bid = 1.2;
        p->Ask = 1.2002;
    }
}

TTickData quote(int which, int row = ProductCount - 1)
{
    TTickData t;
    t.setSymbol(symbolName(row));
    t.Bid = which ? 1.20503 : 1.20511;
    t.Ask = t.Bid + 0.0002;
    t.Direction = which ? 1 : 2;
    t.Time = 1700000000 + which;
    return t;
}

// Counts a widget's paint events and the pixels they cover.
class PaintCounter final : public QObject
{
public:
    qint64 paints = 0, pixels = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

// The grid with its view on screen, as in the main window.
struct GridOnScreen
{
    TProducts products;
    TKWRateGrid grid;
    TKWGridView view;
    GridOnScreen()
    {
        fillProducts(products);
        view.SetGrid(&grid);
        view.ApplyRateGridLook(false);
        grid.SetProducts(&products);
        view.resize(400, 1600);
        view.show();
        QApplication::processEvents();
    }
};

void BM_QuoteToGridRow(benchmark::State &state)
{
    GridOnScreen s;
    PaintCounter counter;
    s.view.viewport()->installEventFilter(&counter);
    const int row = int(state.range(0));
    const TTickData quotes[2] = {quote(0, row), quote(1, row)};
    int which = 0;
    for (auto _ : state) {
        s.grid.UpdateTick(quotes[which]);
        QApplication::processEvents(); // paints the changed row
        which ^= 1;
    }
    // Every quote painted, and no more than its row's changed cells.
    const double count = double(state.iterations());
    state.counters["paints/quote"] = double(counter.paints) / count;
    state.counters["px/quote"] = double(counter.pixels) / count;
}
// A row amid others (its neighbours must not be painted again) and the last row.
BENCHMARK(BM_QuoteToGridRow)->Arg(ProductCount / 2)->Arg(ProductCount - 1);

// The model's share alone: find the row, format three prices, announce one row.
void BM_QuoteToGridModel(benchmark::State &state)
{
    GridOnScreen s;
    const TTickData quotes[2] = {quote(0), quote(1)};
    int which = 0;
    for (auto _ : state) {
        s.grid.UpdateTick(quotes[which]);
        which ^= 1;
    }
    QApplication::processEvents();
}
BENCHMARK(BM_QuoteToGridModel);

void BM_RefreshWholeGrid(benchmark::State &state)
{
    GridOnScreen s;
    for (auto _ : state) {
        s.grid.Refresh();
        QApplication::processEvents(); // paints every row
    }
}
BENCHMARK(BM_RefreshWholeGrid);

TileState tileState()
{
    TileState tile{symbolName(0), u"伦敦金"_s, u"卖"_s, u"买"_s, u"最低"_s, u"最高"_s, 5, true, {}};
    return tile;
}

void BM_QuoteToTile(benchmark::State &state)
{
    QImage image(198, 112, QImage::Format_RGB32);
    TileState tile = tileState();
    const TTickData quotes[2] = {quote(0), quote(1)};
    int which = 0;
    for (auto _ : state) {
        tile.last = quotes[which];
        QPainter p(&image);
        PaintTile(p, tile, image.width(), image.height());
        which ^= 1;
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_QuoteToTile);

void BM_FillTilePicture(benchmark::State &state)
{
    QImage image(198, 112, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::black);
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_FillTilePicture);

struct Account
{
    TProducts products;
    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
    TCustomerItem customer;
    TAccountLine line;
    QLabel richLine;
    QString format = AccountLineFormat(nullptr);
    Account()
    {
        fillProducts(products);
        for (int i = 0; i < 1000; ++i) {
            TCustBillItem *b = positions.Add();
            b->BillId = u"B%1"_s.arg(i);
            b->CustId = u"C1"_s;
            b->Symbol = symbolName(i % ProductCount);
            b->itype = i % 2;
            b->Qty = 1;
            b->Amount = 100000;
            b->OpenPrice = 1.2;
            b->ClosePrice = 1.2 + (i % 7) * 0.001;
            b->usedMrg = 1000;
            b->State = TCustBillItem::OpenPosition;
        }
        positions.Products = pending.Products = &products;
        customer.CustId = u"C1"_s;
        customer.Balance = 100000;
        customer.SetBillLists(&positions, &pending);
        line.SetFormat(format);
        richLine.setTextFormat(Qt::RichText);
        for (QWidget *w : {static_cast<QWidget *>(&line), static_cast<QWidget *>(&richLine)}) {
            w->resize(900, 22);
            w->show();
        }
        QApplication::processEvents();
    }
    void quote(int which)
    {
        positions.at(0)->ClosePrice = which ? 1.2051 : 1.2052;
        customer.Recalc();
    }
};

void BM_AccountLine(benchmark::State &state)
{
    Account a;
    int which = 0;
    for (auto _ : state) {
        a.quote(which);
        a.line.SetValues(AccountLineValues(a.customer),
                         AccountLineAlert(a.customer.RiskRatio(), 70));
        QApplication::processEvents(); // paints the line
        which ^= 1;
    }
}
BENCHMARK(BM_AccountLine);

// The label it replaced: the values filled into the format's HTML, laid out anew.
void BM_AccountLineRichText(benchmark::State &state)
{
    Account a;
    int which = 0;
    for (auto _ : state) {
        a.quote(which);
        QStringList values = AccountLineValues(a.customer);
        values[0] = values[0].toHtmlEscaped();
        const QString text = FillPlaceholders(a.format, values);
        if (text != a.richLine.text())
            a.richLine.setText(text);
        QApplication::processEvents();
        which ^= 1;
    }
}
BENCHMARK(BM_AccountLineRichText);

void BM_RecalcOnly(benchmark::State &state)
{
    Account a;
    int which = 0;
    for (auto _ : state) {
        a.quote(which);
        which ^= 1;
    }
    benchmark::DoNotOptimize(a.customer.Equity);
}
BENCHMARK(BM_RecalcOnly);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_QuoteToGridRow/25", "BM_RefreshWholeGrid"},
                          {"BM_QuoteToGridModel", "BM_QuoteToGridRow/25"},
                          {"BM_QuoteToTile", "BM_FillTilePicture"},
                          {"BM_AccountLine", "BM_RecalcOnly"},
                          {"BM_AccountLine", "BM_AccountLineRichText"}});
}
