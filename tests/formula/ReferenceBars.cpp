#include "ReferenceBars.h"

#include "formula/gongsi.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// A random walk from a fixed 64-bit generator, so the bars are the same everywhere.
struct Walk
{
    quint64 state;
    double next() // uniform in [0, 1)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }
};

// Close and open with what formulas and data can produce besides plain prices:
// the missing-value marker, signed zeros, the extremes' start bounds, ties, and with
// broken also NaN and infinities.
void feedSpecials(FormulaEngine &engine, int count, bool broken)
{
    Walk walk{7};
    const double plain[] = {TGS::Missing, 0.0, -0.0, 1e6, -1e6, 1e12};
    const double bad[] = {std::nan(""), 1e300 * 10, -1e300 * 10, 1e300};
    std::vector<double> close, open;
    for (int i = 0; i < count; ++i) {
        double v = std::round((walk.next() - 0.3) * 2000) / 100;
        if (i % 7 == 3)
            v = plain[(i / 7) % std::size(plain)];
        else if (broken && i % 11 == 6)
            v = bad[(i / 11) % std::size(bad)];
        else if (i % 5 == 1 && i > 0)
            v = close.back();
        close.push_back(v);
        open.push_back(i % 3 == 0 ? v : std::round((walk.next() - 0.5) * 1000) / 100);
    }
    engine.feed(u"close"_s, close).feed(u"open"_s, open);
}

} // namespace

void feedOrdinary(FormulaEngine &engine, int count)
{
    Walk walk{42};
    std::vector<double> open, high, low, close, vol, date, time;
    double price = 1900;
    for (int i = 0; i < count; ++i) {
        const double o = price;
        price = std::max(10.0, price + (walk.next() - 0.5) * 12);
        // Prices on a 0.01 grid give ties and flat bars as real quotes do.
        price = std::round(price * 100) / 100;
        open.push_back(o);
        close.push_back(price);
        high.push_back(std::max(o, price) + std::round(walk.next() * 300) / 100);
        low.push_back(std::min(o, price) - std::round(walk.next() * 300) / 100);
        vol.push_back(std::floor(walk.next() * 5000));
        date.push_back(20240101 + (i / 24) % 28 + 100 * ((i / (24 * 28)) % 12));
        time.push_back(100 * (i % 24));
    }
    engine.feed(u"date"_s, date).feed(u"time"_s, time).feed(u"open"_s, open);
    engine.feed(u"high"_s, high).feed(u"low"_s, low).feed(u"close"_s, close).feed(u"vol"_s, vol);
}

void feedRough(FormulaEngine &engine, int count)
{
    feedSpecials(engine, count, false);
}

void feedBroken(FormulaEngine &engine, int count)
{
    feedSpecials(engine, count, true);
}
