#include "backtest/SignalFormula.h"

#include "formula/Tbian.h"
#include "formula/gongsi.h"

#include <QDateTime>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct SignalLine
{
    const char16_t *name;
    SignalBit bit;
};

const SignalLine SignalLines[] = {{u"ENTERLONG", EnterLong},
                                  {u"EXITLONG", ExitLong},
                                  {u"ENTERSHORT", EnterShort},
                                  {u"EXITSHORT", ExitShort}};

// The engine's date (YYYYMMDD) and time (hhmm) of a bar time.
void feedClock(TGS &gs, const std::vector<qint64> &times)
{
    std::vector<double> date(times.size()), clock(times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(times[i], Qt::UTC);
        date[i] = t.date().year() * 10000 + t.date().month() * 100 + t.date().day();
        clock[i] = t.time().hour() * 100 + t.time().minute();
    }
    gs.AddSeriesData(u"date"_s, date.data(), int(date.size()));
    gs.AddSeriesData(u"time"_s, clock.data(), int(clock.size()));
}

// Ors one output line into the signals: a set value that is not 0.
bool readLine(TGS &gs, const QString &name, quint8 bit, std::vector<quint8> &signals)
{
    if (const Tbian *series = gs.GetSeries(name)) {
        const int count = std::min(series->count(), int(signals.size()));
        const double *v = series->data();
        quint8 *out = signals.data();
        // Without a branch, so the compiler can take several bars at once.
        for (int i = 0; i < count; ++i)
            out[i] |= quint8(-quint8((v[i] != TGS::Missing) & (v[i] != 0)) & bit);
        return true;
    }
    double value = 0;
    if (!gs.GetConstant(name, value))
        return false;
    if (value != TGS::Missing && value != 0)
        for (quint8 &s : signals)
            s |= bit;
    return true;
}

} // namespace

SignalFormula::SignalFormula(const BacktestBars &bars)
    : m_gs(std::make_unique<TGS>()), m_bars(bars.count())
{
    feedClock(*m_gs, bars.time);
    m_gs->AddSeriesData(u"open"_s, bars.open.data(), m_bars);
    m_gs->AddSeriesData(u"high"_s, bars.high.data(), m_bars);
    m_gs->AddSeriesData(u"low"_s, bars.low.data(), m_bars);
    m_gs->AddSeriesData(u"close"_s, bars.close.data(), m_bars);
}

SignalFormula::~SignalFormula() = default;

int SignalFormula::MaxBars()
{
    return TGS::MaxBlock;
}

bool SignalFormula::Run(const QString &text, std::vector<quint8> &signals, QString &error)
{
    signals.assign(size_t(m_bars), 0);
    if (!m_gs->CompileText(text)) {
        error = m_gs->ErrorText().simplified();
        return false;
    }
    if (m_gs->StopLine() >= 0) {
        error = m_gs->ErrorText().simplified();
        if (error.isEmpty())
            error = u"the run stopped at line %1: %2"_s.arg(m_gs->StopLine() + 1)
                        .arg(m_gs->TranslatedProgram().value(m_gs->StopLine()));
        return false;
    }
    bool any = false;
    for (const QString &item : m_gs->OutputItems()) {
        if (!item.startsWith(u"syline="_s))
            continue;
        const QString name = item.mid(7, item.indexOf(u"::"_s) - 7);
        for (const SignalLine &line : SignalLines)
            if (name.compare(QStringView(line.name), Qt::CaseInsensitive) == 0)
                any = readLine(*m_gs, name, line.bit, signals) || any;
    }
    if (!any)
        error = u"the formula has none of the lines ENTERLONG, EXITLONG, ENTERSHORT, EXITSHORT"_s;
    return any;
}
