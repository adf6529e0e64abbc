#pragma once

struct BacktestSettings;
class TAppDM;
class TProductItem;

// A product's figures for the tester as the account computes a bill: the contract
// per lot (the product's amount times the account's lot factor), point, spread,
// commission per lot and side (the company's, else the product's; booked negative,
// charged as its size) and the rate to dollars. False when one of contract, point
// or rate is not above 0.
bool BacktestProductFigures(const TAppDM &dm, const TProductItem &product,
                            BacktestSettings &settings);
