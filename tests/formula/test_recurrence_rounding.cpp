// The recurrences run in their fast form, y = a·x + b·y′ with a and b worked out
// once per line, where the definitions divide every bar. The two may differ by
// rounding only: by 1e-13 of the size of the terms a value is made of, or by 4 units
// in its last place, whichever is larger, fused and unfused, over ordinary, rough
// and broken bars from 1 to 20,000, on the first run and on a batched re-run. The
// reference is the division form in long double, worked out here apart from the
// engine. EMA's warm-up bars and SMA's first bar, divided as defined, are the double
// division form bit for bit.
//
// The size is what the terms add up to without their signs: where prices stay
// positive it is the value itself; where terms cancel (rough bars, MACD's DIF) the
// value can come as close to 0 as it likes while its rounding does not.
#include "ReferenceBars.h"
#include "formula/VectorState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using Real = long double;

// A series of the exact computation, each value with its size.
struct Exact
{
    std::vector<Real> value, size;
};

Exact exactOf(const std::vector<double> &x)
{
    Exact e;
    for (double v : x) {
        e.value.push_back(v);
        e.size.push_back(std::fabs(Real(v)));
    }
    return e;
}

// c·s for a size: a weight of 0 drops the term even when its size is infinite.
Real weighed(Real c, Real s)
{
    return c == 0 ? 0 : std::fabs(c) * s;
}

// Y[i] = (p·X[i] + q·Y[i-1]) / d, p, q, d as the definition gives them for bar i.
template <class Weights> Exact divisionForm(const Exact &x, Real firstDivisor, Weights weights)
{
    Exact y;
    for (size_t i = 0; i < x.value.size(); ++i) {
        if (i == 0) {
            y.value.push_back(x.value[0] / firstDivisor);
            y.size.push_back(x.size[0] / firstDivisor);
            continue;
        }
        const auto [p, q, d] = weights(int(i));
        y.value.push_back((p * x.value[i] + q * y.value.back()) / d);
        y.size.push_back((weighed(p, x.size[i]) + weighed(q, y.size.back())) / d);
    }
    return y;
}

struct Weights
{
    Real p, q, d;
};

Exact ema(const Exact &x, int n)
{
    return divisionForm(x, 1, [n](int i) {
        const int k = std::min(i, n);
        return Weights{2, Real(k - 1), Real(k + 1)};
    });
}

Exact sma(const Exact &x, int n, int m)
{
    return divisionForm(x, n, [n, m](int) { return Weights{Real(m), Real(n - m), Real(n)}; });
}

Exact dma(const Exact &x, Real a)
{
    return divisionForm(x, 1, [a](int) { return Weights{a, 1 - a, 1}; });
}

Exact difference(const Exact &a, const Exact &b)
{
    Exact y;
    for (size_t i = 0; i < a.value.size(); ++i) {
        y.value.push_back(a.value[i] - b.value[i]);
        y.size.push_back(a.size[i] + b.size[i]);
    }
    return y;
}

struct Inputs
{
    Exact close, open;
};

struct RoundingCase
{
    std::string function; // the line of the closing table
    QString program;      // computes R
    std::function<Exact(const Inputs &)> exact;
    int exactWarmUp = 0; // bars that must be the double division form bit for bit
    int firstDivisor = 1;
};

std::vector<RoundingCase> roundingCases()
{
    std::vector<RoundingCase> cases;
    for (int n : {1, 2, 5, 20, 1000}) {
        for (const char *name : {"EMA", "EXPMA"})
            cases.push_back({name, u"R:=%1(C,%2);"_s.arg(QLatin1StringView(name)).arg(n),
                             [n](const Inputs &in) { return ema(in.close, n); }, n});
        for (int m : {1, 2})
            cases.push_back({"SMA", u"R:=SMA(C,%1,%2);"_s.arg(n).arg(m),
                             [n, m](const Inputs &in) { return sma(in.close, n, m); }, 1, n});
    }
    for (double a : {0.2, 0.95, 1.5})
        cases.push_back({"DMA", u"R:=DMA(C,%1);"_s.arg(a),
                         [a](const Inputs &in) { return dma(in.close, Real(a)); }});
    // Chains computed in one pass: MACD's DEA over DIF, KDJ's D over K over an operator.
    cases.push_back(
        {"EMA over EMA-EMA", u"DIF:=EMA(C,12)-EMA(C,26);R:=EMA(DIF,9);"_s, [](const Inputs &in) {
             return ema(difference(ema(in.close, 12), ema(in.close, 26)), 9);
         }});
    cases.push_back(
        {"SMA over SMA over C-O", u"K:=SMA(C-O,3,1);R:=SMA(K,3,1);"_s,
         [](const Inputs &in) { return sma(sma(difference(in.close, in.open), 3, 1), 3, 1); }});
    return cases;
}

// The definition's double arithmetic for EMA's warm-up and SMA's first bar.
double doubleWarmUp(const std::vector<double> &x, int i, double previous, int firstDivisor)
{
    return i == 0 ? x[0] / firstDivisor : (2 * x[size_t(i)] + (i - 1) * previous) / (i + 1);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether got is the exact value but for rounding; worst takes the difference
// relative to the value's size.
bool withinRounding(double got, Real exact, Real size, double &worst)
{
    if (std::isnan(exact))
        return std::isnan(got);
    if (std::isinf(exact))
        return Real(got) == exact;
    if (!std::isfinite(got))
        return false;
    const Real difference = std::fabs(Real(got) - exact);
    if (size > 0)
        worst = std::max(worst, double(difference / size));
    const double near = double(exact);
    const Real lastPlace = std::fabs(Real(std::nextafter(near, near > 0 ? 1e308 : -1e308)) - near);
    return difference <= std::max(1e-13L * size, 4 * lastPlace);
}

using FeedBars = void (*)(FormulaEngine &, int);

// Worst differences per function, fused and unfused alike: the closing table.
std::map<std::string, double> &worstFound()
{
    static std::map<std::string, double> worst;
    return worst;
}

void checkCase(const RoundingCase &c, FeedBars feed, int bars, const std::string &where,
               double &worst)
{
    FormulaEngine engine;
    feed(engine, bars);
    const Inputs in{exactOf(engine.values(u"close"_s)), exactOf(engine.values(u"open"_s))};
    const Exact exact = c.exact(in);
    const std::vector<double> close = engine.values(u"close"_s);
    ASSERT_TRUE(engine.gs->CompileText(c.program)) << c.program.toStdString();
    for (const char *run : {"first run", "re-run"}) {
        if (std::strcmp(run, "re-run") == 0)
            engine.gs->Run();
        ASSERT_EQ(engine.gs->StopLine(), -1) << engine.gs->ErrorText().toStdString();
        const std::vector<double> got = engine.values(u"r"_s);
        ASSERT_EQ(got.size(), size_t(bars));
        double warm = 0;
        for (int i = 0; i < bars; ++i) {
            ASSERT_TRUE(withinRounding(got[size_t(i)], exact.value[size_t(i)],
                                       exact.size[size_t(i)], worst))
                << where << " " << c.program.toStdString() << " " << run << " at bar " << i << ": "
                << got[size_t(i)] << ", exact " << double(exact.value[size_t(i)]);
            if (i < std::min(c.exactWarmUp, bars)) {
                warm = doubleWarmUp(close, i, warm, c.firstDivisor);
                EXPECT_TRUE(sameBits(got[size_t(i)], warm))
                    << where << " " << c.program.toStdString() << " warm-up bar " << i;
            }
        }
    }
}

TEST(FormulaRecurrenceRounding, FastFormIsTheDivisionFormButForRounding)
{
    std::vector<bool> forms = {false};
    if (processorHasFma())
        forms.push_back(true);
    const std::pair<const char *, FeedBars> sets[] = {
        {"ordinary", feedOrdinary}, {"rough", feedRough}, {"broken", feedBroken}};
    for (bool fused : forms) {
        const RecurrenceForm form(fused);
        for (const auto &[set, feed] : sets) {
            for (int bars : {1, 2, 60, 400, 20000}) {
                const std::string where = std::string(fused ? "fused " : "unfused ") + set + " " +
                                          std::to_string(bars) + " bars:";
                for (const RoundingCase &c : roundingCases())
                    checkCase(c, feed, bars, where,
                              worstFound()[c.function + (fused ? " fused" : " unfused")]);
            }
        }
    }
    for (const auto &[function, worst] : worstFound())
        std::printf("largest difference from the division form, relative to the size, %s: %.3g\n",
                    function.c_str(), worst);
}

} // namespace
