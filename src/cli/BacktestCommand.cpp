#include "backtest/BacktestFigures.h"
#include "backtest/BacktestRun.h"
#include "backtest/Optimiser.h"
#include "backtest/SignalFormula.h"
#include "backtest/StrategyParameters.h"
#include "charts/BarsCsv.h"
#include "charts/UChartData.h"
#include "cli/ChartBars.h"
#include "cli/CommandContext.h"
#include "formula/TIndicators.h"
#include "foundation/ToolsPaths.h"
#include "foundation/UClientConfig.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "reports/BacktestReport.h"
#include "session/BacktestProduct.h"
#include "session/UAppDM.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What one backtest runs: the bars, the account figures and the strategy.
struct Plan
{
    BacktestBars bars;
    BacktestSettings settings;
    StrategyText text;
    std::vector<ParameterRange> ranges;
    BacktestFigures figures;
    QString title; // of the report: the strategy and the bars
};

// A finite number of at least min (above min when strict); absent leaves value.
bool readNumber(const CliArgs &a, const QString &name, double min, bool strict, double &value,
                QString &error)
{
    if (!a.has(name))
        return true;
    bool ok = false;
    const double v = a.value(name).trimmed().toDouble(&ok);
    if (ok && std::isfinite(v) && (strict ? v > min : v >= min) && v < 1e12) {
        value = v;
        return true;
    }
    error = u"--%1 takes a number %2 %3, not \"%4\""_s.arg(name, strict ? u"above"_s : u"from"_s)
                .arg(min)
                .arg(a.value(name));
    return false;
}

bool readTrading(const CliArgs &a, BacktestSettings &s, QString &error)
{
    return readNumber(a, u"qty"_s, 0, true, s.lots, error) &&
           readNumber(a, u"spread"_s, 0, false, s.spreadPoints, error) &&
           readNumber(a, u"stop"_s, 0, false, s.stopPoints, error) &&
           readNumber(a, u"limit"_s, 0, false, s.limitPoints, error) &&
           readNumber(a, u"commission"_s, 0, false, s.commissionPerLot, error) &&
           readNumber(a, u"deposit"_s, 0, true, s.deposit, error);
}

bool strategyText(const CliArgs &a, Plan &plan, QString &error)
{
    for (const QString &p : a.values(u"param"_s)) {
        ParameterRange range;
        if (!ParseParameterRange(p, range, error))
            return false;
        plan.ranges.push_back(range);
    }
    if (a.has(u"text"_s) == a.has(u"indicator"_s)) {
        error = u"backtest takes one of --indicator NAME, --text FORMULA"_s;
        return false;
    }
    plan.title = a.value(u"indicator"_s, a.value(u"text"_s));
    if (a.has(u"text"_s))
        return plan.text.Prepare(a.value(u"text"_s), plan.ranges, true, error);
    const QString path = a.value(u"library"_s, AppDir() + u"/Chart.ind"_s);
    TIndicators library;
    if (!QFile::exists(path) || !library.LoadFromFile(path)) {
        error = u"cannot read the indicator library %1 %2"_s.arg(path, library.errorString());
        return false;
    }
    const TIndicator *indicator = library.FindIndicator(a.value(u"indicator"_s));
    if (!indicator) {
        error = u"no indicator %1 in %2"_s.arg(a.value(u"indicator"_s), path);
        return false;
    }
    QString text;
    indicator->GetProgramText(text);
    return plan.text.Prepare(text, plan.ranges, false, error);
}

bool keepSpan(const CliArgs &a, const QList<TChartData> &bars, Plan &plan, QString &error)
{
    qint64 from = 0, to = std::numeric_limits<qint64>::max();
    for (const QString &name : {u"from"_s, u"to"_s}) {
        if (!a.has(name))
            continue;
        const QDate d = QDate::fromString(a.value(name), u"yyyy-MM-dd"_s);
        if (!d.isValid()) {
            error = u"--%1 takes a date YYYY-MM-DD, not \"%2\""_s.arg(name, a.value(name));
            return false;
        }
        // Bar times count the server's clock as if it were UTC; --to takes its whole day.
        const qint64 day = d.startOfDay(Qt::UTC).toSecsSinceEpoch();
        (name == u"from"_s ? from : to) = name == u"from"_s ? day : day + 86399;
    }
    for (const TChartData &b : bars)
        if (b.Time >= from && b.Time <= to)
            plan.bars.append(b.Time, b.Open, b.High, b.Low, b.Close);
    if (plan.bars.count() == 0)
        error = u"no bars in the span"_s;
    else if (plan.bars.count() > SignalFormula::MaxBars())
        error = u"%1 bars: at most %2 (narrow --from and --to)"_s.arg(plan.bars.count())
                    .arg(SignalFormula::MaxBars());
    return error.isEmpty();
}

int barsFromFile(CommandContext &c, Plan &plan)
{
    QString error;
    QList<TChartData> bars;
    const CliArgs &a = c.args;
    BacktestSettings &s = plan.settings;
    int digits = -1;
    if (!a.has(u"contract-size"_s) || !a.has(u"point"_s))
        return c.fail(ClientSession::Usage, u"--bars needs --contract-size N --point P"_s);
    if (!readNumber(a, u"contract-size"_s, 0, true, s.contractSize, error) ||
        !readNumber(a, u"point"_s, 0, true, s.point, error) ||
        !a.integer(u"digits"_s, 0, 10, digits, error) || !readTrading(a, s, error) ||
        !BarsCsv::Read(a.value(u"bars"_s), bars, error) || !keepSpan(a, bars, plan, error))
        return c.fail(ClientSession::Usage, error);
    plan.title += u"  "_s + QFileInfo(a.value(u"bars"_s)).fileName();
    // Without --digits, as many decimals as the point has.
    plan.figures.digits =
        digits >= 0 ? digits : qBound(0, int(std::ceil(-std::log10(s.point) - 1e-9)), 10);
    plan.figures.timeText = [](qint64 t) {
        return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(u"yyyy-MM-ddTHH:mm:ss"_s);
    };
    return ClientSession::Ok;
}

int barsFromServer(CommandContext &c, Plan &plan)
{
    const CliArgs &a = c.args;
    const int period = PeriodMinutes(a.value(u"period"_s));
    if (!a.has(u"symbol"_s) || period == 0)
        return c.fail(ClientSession::Usage, u"backtest needs --bars FILE, or --symbol S --period "
                                            "M1|M5|M15|M30|H1|H4|D1|W1|MN"_s);
    QString error;
    if (const int code = c.session.login(error); code != ClientSession::Ok)
        return c.fail(code, error);
    TAppDM &dm = c.session.dm();
    const QString symbol = a.value(u"symbol"_s);
    const TProductItem *found = dm.Products->FindProduct(symbol);
    if (!found)
        return c.fail(ClientSession::Usage, u"unknown symbol %1"_s.arg(symbol));
    const QString key = found->Symbol;
    plan.title += u"  %1 %2"_s.arg(key, a.value(u"period"_s).toUpper());
    // A first quote gives the rate to dollars.
    if (!c.waitForQuote(key, dm.Trading->RequestTimeout))
        return c.fail(ClientSession::Unreachable, u"no quote of %1 came"_s.arg(key));
    const TProductItem &p = *dm.Products->FindProduct(key);
    if (!BacktestProductFigures(dm, p, plan.settings))
        return c.fail(ClientSession::Usage, u"%1 has no contract size, point or rate"_s.arg(key));
    if (!readTrading(a, plan.settings, error))
        return c.fail(ClientSession::Usage, error);
    plan.figures.digits = p.Digit;
    QList<TChartData> bars;
    if (const int code = FetchChartBars(c, p, period, bars); code != ClientSession::Ok)
        return code;
    if (!keepSpan(a, bars, plan, error))
        return c.fail(ClientSession::Usage, error);
    const PlainFigures figures = c.figures;
    plan.figures.timeText = [figures](qint64 t) { return figures.serverTime(t); };
    return ClientSession::Ok;
}

int runOnce(CommandContext &c, Plan &plan)
{
    const ParameterGrid grid(plan.ranges);
    std::vector<double> values;
    grid.values(0, values);
    SignalFormula formula(plan.bars);
    std::vector<quint8> signals;
    QString error;
    if (!formula.Run(plan.text.With(values), signals, error))
        return c.fail(error.contains(u"ENTERLONG"_s) ? ClientSession::Usage : 1, error);
    BacktestResult result;
    RunBacktest(plan.bars, signals, plan.settings, result);
    for (const BacktestTrade &t : result.trades)
        c.print(plan.figures.trade(t));
    c.print(plan.figures.summary(result.summary));
    if (c.args.has(u"trades"_s) &&
        !WriteTradesCsv(result, plan.figures, c.args.value(u"trades"_s), error))
        return c.fail(ClientSession::Usage, error);
    const ReportText text = [&c](const QString &id, const QString &fallback) {
        return c.session.dm().Resources->GetText(u"TfrmBacktest"_s, id, fallback);
    };
    if (c.args.has(u"report"_s) && !WriteBacktestReport(result, plan.figures, plan.title, text,
                                                        c.args.value(u"report"_s), error))
        return c.fail(ClientSession::Usage, error);
    return ClientSession::Ok;
}

std::atomic<bool> interrupted{false};

void onInterrupt(int)
{
    interrupted = true;
}

// A bar with the share done and the time left, redrawn in place.
void drawProgress(QTextStream &err, qint64 done, qint64 total, const QElapsedTimer &clock)
{
    const int width = 30;
    const int filled = total > 0 ? int(width * done / total) : width;
    const qint64 left = done > 0 ? clock.elapsed() * (total - done) / done / 1000 : 0;
    err << u"\r["_s << QString(filled, u'#') << QString(width - filled, u'.') << u"] "_s
        << (total > 0 ? 100 * done / total : 100) << u"%  "_s
        << u"%1:%2 left "_s.arg(left / 60).arg(left % 60, 2, 10, QChar(u'0'));
    err.flush();
}

int optimise(CommandContext &c, Plan &plan, const ParameterGrid &grid)
{
    static const QHash<QString, OptimisationOrder> Orders = {
        {u"net"_s, OptimisationOrder::NetProfit},
        {u"pf"_s, OptimisationOrder::ProfitFactor},
        {u"dd"_s, OptimisationOrder::Drawdown}};
    const QString sort = c.args.value(u"sort"_s, u"net"_s);
    int top = int(std::min<qint64>(grid.count(), INT_MAX)), threads = 0;
    QString error;
    if (!Orders.contains(sort))
        return c.fail(ClientSession::Usage, u"--sort takes net|pf|dd"_s);
    if (!c.args.integer(u"top"_s, 1, INT_MAX, top, error) ||
        !c.args.integer(u"threads"_s, 1, 1024, threads, error))
        return c.fail(ClientSession::Usage, error);
    if (c.args.has(u"report"_s) || c.args.has(u"trades"_s))
        return c.fail(ClientSession::Usage, u"--report and --trades take a single run"_s);
    // One set on this thread first: a broken text fails once, not per set.
    std::vector<double> first;
    grid.values(0, first);
    std::vector<quint8> signals;
    if (!SignalFormula(plan.bars).Run(plan.text.With(first), signals, error))
        return c.fail(error.contains(u"ENTERLONG"_s) ? ClientSession::Usage : 1, error);
    OptimisationJob job{&plan.bars, plan.settings, plan.text, &grid, threads, &interrupted, {}};
    const bool terminal = isatty(STDERR_FILENO);
    QElapsedTimer clock;
    clock.start();
    if (terminal)
        job.progress = [&](qint64 done, qint64 total) { drawProgress(c.err, done, total, clock); };
    interrupted = false;
    const auto previous = std::signal(SIGINT, onInterrupt);
    std::vector<OptimisationRow> rows = RunOptimisation(job);
    std::signal(SIGINT, previous);
    if (terminal)
        c.err << u'\n' << Qt::flush;
    SortRows(rows, Orders.value(sort));
    for (size_t i = 0; i < rows.size() && i < size_t(top); ++i) {
        QJsonObject parameters;
        for (size_t p = 0; p < plan.ranges.size(); ++p)
            parameters.insert(plan.ranges[p].name, rows[i].values[p]);
        QJsonObject line = plan.figures.summary(rows[i].summary);
        line.insert(u"Parameters"_s, parameters);
        if (!rows[i].error.isEmpty())
            line.insert(u"Error"_s, rows[i].error);
        c.print(line);
    }
    if (interrupted)
        return c.fail(130, u"stopped: %1 of %2 sets done"_s.arg(rows.size()).arg(grid.count()));
    return ClientSession::Ok;
}

} // namespace

int cmdBacktest(CommandContext &c)
{
    Plan plan;
    plan.figures.json = c.json();
    QString error;
    if (!strategyText(c.args, plan, error))
        return c.fail(ClientSession::Usage, error);
    const int loaded = c.args.has(u"bars"_s) ? barsFromFile(c, plan) : barsFromServer(c, plan);
    if (loaded != ClientSession::Ok)
        return loaded;
    const ParameterGrid grid(plan.ranges);
    if (grid.count() > ParameterGrid::MaxSets)
        return c.fail(ClientSession::Usage,
                      u"more than %1 parameter sets"_s.arg(ParameterGrid::MaxSets));
    return grid.count() > 1 ? optimise(c, plan, grid) : runOnce(c, plan);
}
