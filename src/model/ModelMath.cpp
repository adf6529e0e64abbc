#include "model/ModelMath.h"

#include <cmath>

double roundToDecimals(double value, int decimals)
{
    if (decimals > 15)
        return value;
    // nearbyint rounds ties to even in the default rounding mode. Dividing by the
    // exact power of ten gives the double nearest to the decimal (2000.4, not
    // 2000.4000000000001 as a product with the inexact 0.1 would).
    const double scale = std::pow(10.0, decimals);
    return decimals >= 0
               ? std::nearbyint(value * scale) / scale
               : std::nearbyint(value / std::pow(10.0, -decimals)) * std::pow(10.0, -decimals);
}

double roundToCents(double value)
{
    return std::nearbyint(value * 100) / 100;
}
