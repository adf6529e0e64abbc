#pragma once

#include <QString>
#include <array>

// One chart object placed with a drawing tool: kept by the engine of the pane it
// was drawn on, its points stored as (bar index, price) so it follows scrolling
// and zooming.
struct XXLine
{
    // Tool codes the chart offers.
    enum Tool : qint32
    {
        TrendLine = 2,
        FibonacciArcs = 5,
        FibonacciRetracement = 7,
        GoldenSection = 10,
        RegressionChannel = 11,
        SpeedResistance = 19,
        GannFan = 20,
        Text = 24,
        HorizontalLine = 30,
        VerticalLine = 31,
    };

    qint32 tool = TrendLine;
    QString name;
    quint32 colour = 0xC0C0C0; // Windows value $BBGGRR
    qint32 pointsNeeded = 0;
    quint8 penStyle = 0; // solid
    qint32 penWidth = 1;
    qint32 fontSize = 8;
    QString text;
    std::array<qint32, 3> bar{};
    std::array<float, 3> price{};
};
