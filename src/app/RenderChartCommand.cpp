#include "app/RenderChartCommand.h"

#include "charts/BarsCsv.h"
#include "charts/ChartPeriodNames.h"
#include "charts/GP.h"
#include "charts/UStockChart.h"
#include "formula/TIndicators.h"
#include "foundation/ToolsPaths.h"
#include "model/USYSResources.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString Option = u"--render-chart"_s;
const QString Usage = u"usage: qvxpro --render-chart BARS.csv --template NAME[,NAME...] "
                      "--size WxH --out FILE.png [--library Chart.ind] [--name NAME] "
                      "[--digits N] [--period M1|M5|M15|M30|H1|H4|D1|W1|MN] [--texts FILE] "
                      "[--lang Simplified|Traditional|English]"_s;
const QStringList Known = {u"--template"_s, u"--size"_s,  u"--out"_s,
                           u"--library"_s,  u"--name"_s,  u"--digits"_s,
                           u"--period"_s,   u"--texts"_s, u"--lang"_s};
const QStringList Languages = {u"Simplified"_s, u"Traditional"_s, u"English"_s};
constexpr int MostDigits = 10;

struct Options
{
    QString bars, out, library, name, period = u"M30"_s, texts;
    QString language; // empty: the built-in texts
    QStringList names;
    QSize size;
    int digits = -1; // -1: the most decimals of the file's prices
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
    o.texts = values.value(u"--texts"_s);
    o.language = values.value(u"--lang"_s);
    o.names = values.value(u"--template"_s).split(u',', Qt::SkipEmptyParts);
    static const QRegularExpression sizeForm(u"^(\\d{2,5})x(\\d{2,5})$"_s);
    const QRegularExpressionMatch size = sizeForm.match(values.value(u"--size"_s, u"1280x800"_s));
    bool digitsOk = true;
    if (values.contains(u"--digits"_s))
        o.digits = values.value(u"--digits"_s).toInt(&digitsOk);
    if (o.bars.isEmpty() || o.bars.startsWith(u"--"_s) || o.out.isEmpty() || !size.hasMatch() ||
        !digitsOk || o.digits < -1 || o.digits > MostDigits || minutesOf(o.period) == 0 ||
        (!o.language.isEmpty() && !Languages.contains(o.language))) {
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

// The fewest decimals that write v exactly, at most MostDigits.
int decimalsOf(double v)
{
    for (int d = 0; d < MostDigits; ++d) {
        const double scaled = v * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * qMax(1.0, std::abs(scaled)))
            return d;
    }
    return MostDigits;
}

int mostDecimals(const QList<TChartData> &bars)
{
    int most = 0;
    for (const TChartData &b : bars) {
        for (double v : {b.Open, b.High, b.Low, b.Close})
            most = qMax(most, decimalsOf(v));
    }
    return most;
}

bool writeTexts(const QString &fileName, const QStringList &texts)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    for (const QString &line : texts)
        file.write(line.toUtf8() + '\n');
    return file.flush();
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

    TSYSResources resources;
    if (!o.language.isEmpty()) {
        resources.FileName = LanguageFileName(AppDir(), o.language);
        if (!QFileInfo::exists(resources.FileName))
            return fail(u"no language file at %1"_s.arg(resources.FileName));
        if (!resources.LoadFromFile())
            return fail(u"%1: cannot read"_s.arg(resources.FileName));
    }

    TGP chart;
    SetUpTerminalChart(chart);
    if (!o.language.isEmpty())
        chart.SetResources(&resources);
    QStringList texts;
    if (!o.texts.isEmpty())
        chart.RecordTexts(&texts);
    chart.resize(o.size);
    chart.SetIndicators(&library);
    chart.SetTemplate(o.names);
    const ChartProduct product{o.name, o.name, o.name,
                               o.digits >= 0 ? o.digits : mostDecimals(bars)};
    ShowBarsOnChart(chart, TChartDataContainer::SeriesOf(bars), product, minutesOf(o.period));
    chart.ApplyTemplate();
    const QImage image = chart.RenderImage();
    if (!image.save(o.out, "PNG"))
        return fail(u"cannot write %1"_s.arg(o.out));
    if (!o.texts.isEmpty() && !writeTexts(o.texts, texts))
        return fail(u"cannot write %1"_s.arg(o.texts));
    for (int pane = 0; pane < chart.TechWindows(); ++pane) {
        if (!chart.PaneError(pane).isEmpty())
            std::fprintf(stderr, "pane %d: %s\n", pane,
                         chart.PaneError(pane).toLocal8Bit().constData());
    }
    return 0;
}
