#include "backtest/SignalFormula.h"

#include "formula/Tbian.h"
#include "formula/gongsi.h"

#include <QDate>
#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The engine's date (YYYYMMDD) and time (hhmm) of a bar time. Bars of one day
// share its date: the calendar is asked once a day, not once a bar.
void feedClock(TGS &gs, const std::vector<qint64> &times)
{
    std::vector<double> date(times.size()), clock(times.size());
    qint64 lastDay = std::numeric_limits<qint64>::min();
    double lastDate = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        const qint64 day = times[i] / 86400 - (times[i] % 86400 < 0);
        if (day != lastDay) {
            const QDate d = QDate(1970, 1, 1).addDays(day);
            lastDate = d.year() * 10000 + d.month() * 100 + d.day();
            lastDay = day;
        }
        const qint64 seconds = times[i] - day * 86400;
        date[i] = lastDate;
        clock[i] = double(seconds / 3600 * 100 + seconds % 3600 / 60);
    }
    gs.AddSeriesData(u"date"_s, date.data(), int(date.size()));
    gs.AddSeriesData(u"time"_s, clock.data(), int(clock.size()));
}

// Whether any of v[0..7] is set and not 0, in a few vector steps: signal lines are
// mostly 0, and the bars that are not are few.
bool anySignal(const double *v)
{
#if defined(__SSE2__)
    const __m128d missing = _mm_set1_pd(TGS::Missing), zero = _mm_setzero_pd();
    __m128d set = zero;
    for (int k = 0; k < 8; k += 2) {
        const __m128d x = _mm_loadu_pd(v + k);
        set = _mm_or_pd(set, _mm_and_pd(_mm_cmpneq_pd(x, missing), _mm_cmpneq_pd(x, zero)));
    }
    return _mm_movemask_pd(set) != 0;
#else
    return std::any_of(v, v + 8, [](double x) { return x != TGS::Missing && x != 0; });
#endif
}

// Ors one output line into the signals: a set value that is not 0.
bool readLine(TGS &gs, const QString &name, quint8 bit, std::vector<quint8> &signals)
{
    if (const Tbian *series = gs.GetSeries(name)) {
        const int count = std::min(series->count(), int(signals.size()));
        const double *v = series->data();
        quint8 *out = signals.data();
        int i = 0;
        for (; i + 8 <= count; i += 8)
            if (anySignal(v + i)) [[unlikely]]
                for (int k = i; k < i + 8; ++k)
                    out[k] |= v[k] != TGS::Missing && v[k] != 0 ? bit : 0;
        for (; i < count; ++i)
            out[i] |= v[i] != TGS::Missing && v[i] != 0 ? bit : 0;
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

SignalFormula::SignalFormula(std::unique_ptr<TGS> gs, int bars) : m_gs(std::move(gs)), m_bars(bars)
{
}

std::unique_ptr<SignalFormula> SignalFormula::Reading(SignalFormula &inputs)
{
    return std::unique_ptr<SignalFormula>(
        new SignalFormula(std::make_unique<TGS>(inputs.m_gs.get()), inputs.m_bars));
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
