#pragma once

#include "model/ProductPriceBounds.h"

#include <QList>
#include <QString>

class TCustBillItem;
class TCustomerItem;
class TProductItem;
class TSYSResources;

// What the order dialogs and qvxcli decide about an order before it is sent: the
// quantity choices, the price rules against the live quote and the fields of the
// order record. Nothing about an order is decided anywhere else.
namespace OrderRules {

// The built-in lot steps, in units of the lot factor.
const QList<int> &LotSteps();

// One entry of a quantity list: the bill's integer Qty beside the text shown.
struct QtyChoice
{
    int steps = 0;
    QString text;
};

// From the company's QtyList (";"-separated) or the built-in steps; with a maximum
// (0 = none) the entries up to the first larger one, and for a QtyList the maximum
// itself at the front when it is missing. Texts show steps x lotFactor.
QList<QtyChoice> QuantityChoices(const QString &qtyList, double lotFactor, int maximum);
// Index of the entry of wantedSteps, else 0; -1 for an empty list.
qsizetype DefaultChoice(const QList<QtyChoice> &choices, int wantedSteps);
// UnitSize / 100000.
double LotFactor(const TCustomerItem &customer);

// True when price keeps to the bound (inclusive, compared at digits decimals);
// a price of 0 means none and always passes; NaN, infinite or negative never does.
bool Accepts(const PriceBound &bound, double price, int digits);
// ">= 2000.40" as the dialogs show it.
QString BoundHint(const PriceBound &bound, int digits);

// The four pending kinds in list order: SellEL, SellES, BuyEL, BuyES.
enum class PendingKind
{
    SellEL = 0,
    SellES = 1,
    BuyEL = 2,
    BuyES = 3
};

// Kind <-> (itype, stype): SellEL (0, "EL"), SellES (0, "ES"), BuyEL (1, "EL"), BuyES (1, "ES").
bool KindIsSell(PendingKind kind);
QString KindStype(PendingKind kind);
// The kind of a pending order: "EL" is an entry limit, anything else an entry stop.
PendingKind KindOf(int itype, const QString &stype);

struct NewOrder
{
    bool pending = false;
    int side = 1;                           // market: 0 sell, 1 buy
    PendingKind kind = PendingKind::SellEL; // pending
    int qtySteps = 0;                       // the bill's Qty
    double stopOffset = 0, limitOffset = 0; // market, distances from the quote, 0 = none
    // Levels as prices, 0 = none. A market order takes them in place of the offsets
    // (checked against the live quote); a pending order keeps them, checked against
    // its entry price by the pending order bounds.
    double stopPrice = 0, limitPrice = 0;
    double entryPrice = 0; // pending
};

// The rules' failures carry a user text (from the language table when given).
struct Result
{
    bool ok = true;
    QString field; // "Qty", "Stop", "Limit", "OpenPrice" or empty
    QString text;
};

// Fills bill for a new market or pending order and checks it.
Result BuildNewOrder(const TProductItem &product, const TCustomerItem &customer,
                     const NewOrder &order, TCustBillItem &bill, TSYSResources *texts = nullptr);
// A close of qtySteps of the position ("CT", the opposite side).
Result BuildClose(const TCustBillItem &position, int qtySteps, TCustBillItem &bill,
                  TSYSResources *texts = nullptr);
// New stop and limit of a position; unchanged is set when both equal the current ones.
Result BuildStopLimitChange(const TCustBillItem &position, const TProductItem &product, double stop,
                            double limit, TCustBillItem &bill, bool &unchanged,
                            TSYSResources *texts = nullptr);
// The pending order dialog's bounds: OpenPrice -/+ pips x 10^-Digit, rounded.
PriceBound PendingOrderBound(const TCustBillItem &order, const TProductItem &product, bool stop);
// New stop and limit of a pending order.
Result BuildPendingChange(const TCustBillItem &order, const TProductItem &product, double stop,
                          double limit, TCustBillItem &bill, TSYSResources *texts = nullptr);
// New entry price, stop and limit of a pending order: an entry price that differs
// from the order's is checked against the live quote as a new pending order's is,
// and the stop and limit against the entry price sent.
Result BuildPendingChange(const TCustBillItem &order, const TProductItem &product, double entry,
                          double stop, double limit, TCustBillItem &bill,
                          TSYSResources *texts = nullptr);

// A new entry price of a pending order, against the live quote by its kind (a
// product without a quote or not tradable refuses it).
Result CheckEntryPrice(const TCustBillItem &order, const TProductItem &product, double price,
                       TSYSResources *texts = nullptr);

} // namespace OrderRules
