#include "BacktestFixture.h"

#include <algorithm>
#include <cstring>
#include <random>

BacktestBars MakeBars(const std::vector<Ohlc> &bars)
{
    BacktestBars out;
    qint64 t = 1'700'000'000;
    for (const Ohlc &b : bars)
        out.append(t += 60, b.open, b.high, b.low, b.close);
    return out;
}

std::vector<quint8> MakeSignals(const char *letters)
{
    std::vector<quint8> out;
    for (const char *c = letters; *c; ++c) {
        switch (*c) {
        case 'L':
            out.push_back(EnterLong);
            break;
        case 'l':
            out.push_back(ExitLong);
            break;
        case 'S':
            out.push_back(EnterShort);
            break;
        case 's':
            out.push_back(ExitShort);
            break;
        case 'B':
            out.push_back(EnterLong | EnterShort);
            break;
        default:
            out.push_back(0);
            break;
        }
    }
    return out;
}

BacktestBars WalkBars(int count, unsigned start)
{
    std::mt19937 random(start);
    std::normal_distribution<double> step(0, 0.3);
    std::uniform_real_distribution<double> wick(0, 0.4);
    BacktestBars out;
    double price = 100;
    for (int i = 0; i < count; ++i) {
        const double open = price;
        price = std::max(1.0, price + step(random));
        const double high = std::max(open, price) + wick(random);
        const double low = std::min(open, price) - wick(random);
        out.append(1'700'000'000 + 60LL * i, open, high, low, price);
    }
    return out;
}
