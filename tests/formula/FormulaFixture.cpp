#include "FormulaFixture.h"

#include <cmath>
#include <random>

using namespace Qt::StringLiterals;

GeneratedBars generateBars(int count, unsigned startValue)
{
    GeneratedBars bars;
    std::mt19937 random(startValue);
    std::normal_distribution<double> step(0.0, 4.0);
    std::uniform_real_distribution<double> spread(0.2, 6.0);
    double price = 1800;
    for (int i = 0; i < count; ++i) {
        const double open = price;
        const double close = std::max(100.0, open + step(random));
        bars.open.push_back(open);
        bars.close.push_back(close);
        bars.high.push_back(std::max(open, close) + spread(random));
        bars.low.push_back(std::min(open, close) - spread(random));
        bars.vol.push_back(1000 + std::floor(spread(random) * 300));
        bars.date.push_back(20240101 + (i / 24) % 28 + 100 * ((i / (24 * 28)) % 12));
        bars.time.push_back(100 * (i % 24));
        price = close;
    }
    return bars;
}

void feedBars(FormulaEngine &engine, const GeneratedBars &bars)
{
    engine.feed(u"date"_s, bars.date)
        .feed(u"time"_s, bars.time)
        .feed(u"open"_s, bars.open)
        .feed(u"high"_s, bars.high)
        .feed(u"low"_s, bars.low)
        .feed(u"close"_s, bars.close)
        .feed(u"vol"_s, bars.vol);
}

void expectSeriesNear(const std::vector<double> &actual, const std::vector<double> &expected,
                      double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        const double scale = std::max(1.0, std::fabs(expected[i]));
        EXPECT_NEAR(actual[i], expected[i], tolerance * scale) << "at bar " << i;
    }
}
