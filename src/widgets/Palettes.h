#pragma once

#include <QColor>

// The one place the windows take their colours from: Fusion with a light palette
// (the colours the terminal always had) or a dark one, and the colours of prices.
struct QuoteColors
{
    QColor rising;   // text of a rising price, background of an inverted one
    QColor falling;  // the same for a falling price
    QColor inactive; // prices of a product that cannot be traded
    QColor invertedText;
    QColor priceCell; // background of the price columns
    QColor nameCell;  // background of the name and arrow columns
    QColor selection;
    QColor band; // second band colour of the lists
    QColor alertBorder;
};

// Sets the Fusion style and the light or dark palette on the application.
void ApplyPalette(bool dark);
bool IsDarkPalette();
const QuoteColors &CurrentQuoteColors();
// A colour given as the terminal's settings write it: 0x00BBGGRR.
QColor ColorFromBgr(unsigned value);
