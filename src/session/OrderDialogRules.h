#pragma once

#include "session/OrderRules.h"

#include <QString>

class TProductItem;

// What the order dialogs show and how their boxes behave, decided outside any
// widget: the pending kinds' sides and types, the market page's offset boxes,
// the spin arrows' jump to the bound, and the receipt's text.
namespace OrderRules {

// The language-table id of a kind ("SellEL" ...), its built-in text beside it.
QString KindTextId(PendingKind kind);
QString KindDefaultText(PendingKind kind);

// A spin box's range, start value and arrow step.
struct SpinLimits
{
    double lower = 0;
    double upper = 0;
    double value = 0;
    double step = 0;
};

// A pending kind's entry price bound against the live quote.
PriceBound KindEntryBound(const TProductItem &product, PendingKind kind);
// The kind of a pending order entering at entry, a limit on the side it is better
// for: below the ask a buy limit, else a sell limit.
PendingKind KindForEntry(const TProductItem &product, double entry);
// The stop (stop = true) or limit bound of a pending order of kind entering at entry.
PriceBound KindLevelBound(const TProductItem &product, PendingKind kind, double entry, bool stop);

// The market page's stop (stop = true) or limit offset box: from pips x dUnit (the
// unit the bound is checked in) up to 20 times that; the stop steps by 1.0 and
// the limit by 0.1.
SpinLimits MarketOffsetLimits(const TProductItem &product, bool stop);
// "偏移当前价格 " and the offset as a price; empty for 0 pips.
QString OffsetHint(const TProductItem &product, bool stop, const QString &prefix);

// Stop and limit typed as offsets, turned into levels and back: a stop lies above a
// sell's reference price and below a buy's, a limit the other way; an offset of 0
// (and a level of 0) means none. Levels are rounded to digits decimals; an offset
// is never negative.
double LevelFromOffset(double reference, bool sell, bool stop, double offset, int digits);
double OffsetFromLevel(double reference, bool sell, bool stop, double level, int digits);
// A pending kind's stop or limit bound as the least offset from entry.
double KindLevelOffset(const TProductItem &product, PendingKind kind, double entry, bool stop);

// One press of a spin arrow (steps +1 or -1) on a price box that has a bound:
// from 0, or landing on exactly one step or 0, the box jumps to the bound; else it
// moves by step within lower..upper (0 = no limit on that side).
double SpinTarget(double value, int steps, double step, double bound, double lower, double upper,
                  int digits);

// The receipt text: format's "%s" take the title and the order number, "%d" the
// quantity (lots, as the grids show them), "%<n>f" the price with the product's
// digits (not the format's n).
QString ReceiptText(const QString &format, const QString &title, const QString &billId,
                    const QString &quantity, double price, int digits);
// text with lines put in before its first blank line (after the order's figures),
// else at its end.
QString WithReceiptLines(const QString &text, const QStringList &lines);
// The receipt's built-in format.
QString ReceiptFormat();

} // namespace OrderRules
