#pragma once

// Rounding of prices and money: to the nearest, ties to even.

// value rounded to decimals places, the nearest double to that decimal (prices,
// conversion rates). More than 15 decimals leave the value as it is: a double
// holds no more.
double roundToDecimals(double value, int decimals);
// value x 100 rounded, / 100 (account percentages and the risk ratio).
double roundToCents(double value);
