#pragma once

#include <QString>

class TAlertItem;
class TSYSResources;

// The texts of a price alert that the alerts tab and the journal share, from the
// language table ("TAlerts" entries) with built-in defaults; resources may be null.

// "bid above", "ask below" and the like.
QString AlertConditionText(const TAlertItem &alert, TSYSResources *resources);
// "active", "fired" or "expired" in the table's language.
QString AlertStateText(const TAlertItem &alert, TSYSResources *resources);
// A price as the trader typed it: no trailing zeros, never an exponent.
QString AlertPriceText(double price);
// The journal's line of an alert the server fired or let expire.
QString AlertEventText(const TAlertItem &alert, TSYSResources *resources);
