#include "app/RenderChartCommand.h"

#include "charts/BarsCsv.h"
#include "charts/ChartPeriodNames.h"
#include "charts/GP.h"
#include "charts/UStockChart.h"
#include "formula/TIndicators.h"
#include "foundation/ToolsPaths.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString Option = u"--render-chart"_s;
const QString Usage = u"usage: qvxpro --render-chart BARS.csv --template NAME[,NAME...] "
                      "--size WxH --out FILE.png [--library Chart.ind] [--name NAME] "
                      "[--digits N] [--period M1|M5|M15|M30|H1|H4|D1|W1|MN]"_s;
const QStringList Known = {u"--template"_s, u"--size"_s,   u"--out"_s,   u"--library"_s,
                           u"--name"_s,     u"--digits"_s, u"--period"_s};

struct Options
{
    QString bars, out, library, name, period = u"M30"_s;
    QStringList names;
    QSize size;
    int digits = 2;
};

int fail(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 2;
}

int minutesOf(const QString &caption)
{
    for (int minutes : {1, 5, 15, 30, 60, 240, 1440, 10080, 43200}) {
        if (ChartPeriodNames::TabCaption(minutes) == caption.toUpper())
            return minutes;
    }
    return 0;
}

bool parse(const QStringList &args, Options &o, QString &error)
{
    QHash<QString, QString> values;
    for (qsizetype i = args.indexOf(Option) + 2; i < args.size(); i += 2) {
        if (!Known.contains(args.at(i)) || i + 1 >= args.size()) {
            error = u"unknown or incomplete option \"%1\"\n"_s.arg(args.at(i)) + Usage;
            return false;
        }
        values.insert(args.at(i), args.at(i + 1));
    }
    o.bars = args.value(args.indexOf(Option) + 1);
    o.out = values.value(u"--out"_s);
    o.library = values.value(u"--library"_s, AppDir() + u"/Chart.ind"_s);
    o.name = values.value(u"--name"_s, QFileInfo(o.bars).completeBaseName());
    o.period = values.value(u"--period"_s, o.period);
    o.names = values.value(u"--template"_s).split(u',', Qt::SkipEmptyParts);
    static const QRegularExpression sizeForm(u"^(\\d{2,5})x(\\d{2,5})$"_s);
    const QRegularExpressionMatch size = sizeForm.match(values.value(u"--size"_s, u"1280x800"_s));
    bool digitsOk = true;
    o.digits = values.value(u"--digits"_s, u"2"_s).toInt(&digitsOk);
    if (o.bars.isEmpty() || o.bars.startsWith(u"--"_s) || o.out.isEmpty() || !size.hasMatch() ||
        !digitsOk || o.digits < 0 || o.digits > 10 || minutesOf(o.period) == 0) {
        error = Usage;
        return false;
    }
    o.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
    if (o.size.width() > 8000 || o.size.height() > 8000) {
        error = u"--size: at most 8000x8000"_s;
        return false;
    }
    return true;
}

} // namespace

bool IsRenderChartCommand(const QStringList &args)
{
    return args.contains(Option);
}

int RunRenderChart(int argc, char *argv[])
{
    // The picture needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    QString error;
    if (!parse(QApplication::arguments(), o, error))
        return fail(error);
    QList<TChartData> bars;
    if (!BarsCsv::Read(o.bars, bars, error))
        return fail(error);
    TIndicators library;
    if (!QFileInfo::exists(o.library))
        return fail(u"no indicator library at %1"_s.arg(o.library));
    if (!library.LoadFromFile(o.library))
        return fail(u"%1: %2"_s.arg(o.library, library.errorString()));
    for (const QString &name : o.names) {
        if (!library.FindIndicator(name.trimmed()))
            return fail(u"no indicator \"%1\" in %2"_s.arg(name.trimmed(), o.library));
    }

    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(o.size);
    chart.SetIndicators(&library);
    chart.SetTemplate(o.names);
    const ChartProduct product{o.name, o.name, o.name, o.digits};
    ShowBarsOnChart(chart, TChartDataContainer::SeriesOf(bars), product, minutesOf(o.period));
    chart.ApplyTemplate();
    const QImage image = chart.RenderImage();
    if (!image.save(o.out, "PNG"))
        return fail(u"cannot write %1"_s.arg(o.out));
    for (int pane = 0; pane < chart.TechWindows(); ++pane) {
        if (!chart.PaneError(pane).isEmpty())
            std::fprintf(stderr, "pane %d: %s\n", pane,
                         chart.PaneError(pane).toLocal8Bit().constData());
    }
    return 0;
}
