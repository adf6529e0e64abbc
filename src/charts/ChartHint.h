#pragma once

#include <QDateTime>
#include <QString>

// The built-in text of the bar-information line (the language table's
// ChartArea|BarInfo): %1-%4 open, high, low and close, %5 the bar time.
extern const QString KLineHintFormat;

// The main window's bar-information line: format (KLineHintFormat or its
// language-table text) with open, high, low and close in the page's decimals and
// the bar time as "yyyy.mm.dd hh:nn", in the label's small HTML subset (the
// values are numbers only).
QString KLineHintText(const QString &format, double open, double high, double low, double close,
                      const QDateTime &time, int digits);
