#pragma once

#include <QString>
#include <QVector>

// The arithmetic of one chart pane: layout, bar positions, value range, pixel
// scale, label format, divisions, local extremes and the cursor bar. The painter
// draws what these compute.

struct PaneLayout
{
    static constexpr int ScaleWidth = 55;
    static constexpr int DateAxisHeight = 18;

    int W = 0, H = 0;
    int th = 0;       // text height of "H" + 2
    int T = 0;        // title height
    int f = 0, g = 0; // left and right scale widths
    int Bm = 0;       // bottom margin
    double s = 1;     // bar spacing
    int F = 0;        // first visible bar
    int L = 0;        // end of the visible bars (exclusive)
    int V = 0;        // bars that fit
    int n = 0;        // bar count

    int right() const { return W - g; }
    int bottom() const { return H - Bm; }
    int plotHeight() const { return H - T - Bm; }
    int x(int i) const;
    int centre(int i) const;
    int bodyWidth() const;
};

PaneLayout MakePaneLayout(int width, int height, int textHeight, bool title, bool dateAxis,
                          bool leftScale, bool rightScale, double spacing, int firstBar,
                          int barCount);

// Doubles to pixels: NaN becomes 0 and anything beyond a sane range is clamped,
// so a wild value never overflows the conversion.
int ClampToPixel(double value);

// The value range of a pane.
class ValueRange
{
public:
    static constexpr double Missing = -10000000.0;

    // Takes values [from, to) of a series of count values; Missing is skipped.
    void add(const double *values, int count, int from, int to);
    // Rule 1: a stick style or a volume stick pulls a positive low to 0.
    void pullLowToZero() { m_lowToZero = true; }
    // Rules 1, 4 and 5 (the time-sharing rules do not apply to bar charts).
    void finish();

    double high() const { return m_high; }
    double low() const { return m_low; }
    // High above low: a range to draw in. Otherwise the pane draws nothing.
    bool valid() const { return m_high > m_low; }
    void setBounds(double high, double low);

    // k = plot height / (high - low); y(v) = H - trunc((v - low) k) - Bm.
    double k(const PaneLayout &p) const;
    int y(const PaneLayout &p, double v) const;
    // The value at pixel height y of the plot.
    double valueAt(const PaneLayout &p, int y) const;

private:
    double m_high = -1e10;
    double m_low = 1e10;
    bool m_lowToZero = false;
};

// A division line of the value scale: its pixel height and value.
struct Division
{
    int y;
    double value;
};

// How scale labels are written, from the high of the range.
struct LabelFormat
{
    int width = 7;
    int decimals = 0;
    // A title's value: an indicator's reads a hundredth of a division step, so a
    // MACD on a pair shows -0.00042 where its scale reads -0.002.
    int valueDecimals = 0;
    qint64 multiplier = 1;

    static LabelFormat fromHigh(double high);
    // A pane's labels: the product's decimals on a price pane (digits >= 0), the
    // high's otherwise, raised until no two adjacent divisions read the same.
    static LabelFormat forPane(double high, const QVector<Division> &divisions, int digits);
    QString format(double value) const;
    QString titleValue(double value) const;
    // A value on the scale or in a cursor box: divided by the multiplier, with
    // its sign (a MACD scale reading 3.76 below its zero line would mislead).
    QString scaleLabel(double value) const;
    // "×N", or "×N万" from ten thousand on; empty without a multiplier.
    QString multiplierText() const;
};

// The division lines of a pane's value scale.
QVector<Division> Divisions(const PaneLayout &p, const ValueRange &range);

// Local highs and lows over the visible bars (w = max(10, V div 20) bars on either
// side); nothing when the largest high is not above the smallest low.
struct Extreme
{
    int bar;
    bool isHigh;
    double value;
};
QVector<Extreme> LocalExtremes(const PaneLayout &p, const double *high, const double *low);

// The bar under the cursor. With cursorY == -2 cursorX is a bar number kept within
// the visible bars; otherwise a pixel. pixel is where the cursor line goes.
struct CursorBar
{
    int bar = -1;
    int pixel = -1;
};
CursorBar CursorBarAt(const PaneLayout &p, int cursorY, int cursorX);

// A box of size at start, moved to lie within [low, high - size] where it can.
int ClampSpan(int start, int size, int low, int high);

// Tick-period hour marks: visible bars after bar 0 whose hour (time div 100) is one
// more than the previous bar's.
QVector<int> HourMarks(const PaneLayout &p, const double *times, int count);
