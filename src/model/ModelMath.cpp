#include "model/ModelMath.h"

#include <cmath>

double roundToDecimals(double value, int decimals)
{
    if (decimals > 15)
        return value;
    // nearbyint rounds ties to even in the default rounding mode.
    const double factor = std::pow(10.0, -decimals);
    return std::nearbyint(value / factor) * factor;
}

double roundToCents(double value)
{
    return std::nearbyint(value * 100) / 100;
}
