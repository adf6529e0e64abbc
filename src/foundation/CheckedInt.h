#pragma once

#include <cmath>
#include <concepts>
#include <limits>

// The one conversion of a double that came from outside (a peer, a file, a
// formula, a typed number) to an integer. A plain cast is undefined for NaN,
// infinities and values beyond the integer's range; this gives fallback for the
// first two, clamps the third to the type's ends and otherwise truncates toward
// zero like the cast. Round first (std::nearbyint, std::round) to get rounding.
template <std::integral Int> constexpr Int checkedInt(double value, Int fallback = 0)
{
    using Limits = std::numeric_limits<Int>;
    if (!std::isfinite(value))
        return fallback;
    // Both ends are exact as doubles: 0 or -2^k below, 2^k - 1 rounding to 2^k above.
    if (value <= double(Limits::min()))
        return Limits::min();
    if (value >= double(Limits::max()))
        return Limits::max();
    return Int(value);
}
