#pragma once

struct BacktestSettings;
class TAppDM;
class TProductItem;

// A product's figures for the tester as the account computes a bill: the contract
// per lot (the product's amount times the account's lot factor), point, spread,
// commission per lot and trade (the company's Comm, else the product's, as a bill
// books it once on opening: a negative Comm is a charge) and the rate to dollars.
// False when one of contract, point or rate is not above 0.
bool BacktestProductFigures(const TAppDM &dm, const TProductItem &product,
                            BacktestSettings &settings);
