#pragma once

#include <QDateTime>
#include <QString>

// The main window's bar-information line: open, high, low and close with the
// page's decimals and the bar time as "yyyy.mm.dd hh:nn", in the label's small
// HTML subset (the values are numbers only).
QString KLineHintText(double open, double high, double low, double close, const QDateTime &time,
                      int digits);
