#include "charts/PaneGeometry.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {

constexpr double PixelLimit = 1e6;

// The step of 1, 2 or 5 times a power of ten nearest above raw.
double roundStep(double raw)
{
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    }
    return 10 * power;
}

} // namespace

int PaneLayout::x(int i) const
{
    return ClampToPixel(std::trunc(s * (i - F))) + f;
}

int PaneLayout::centre(int i) const
{
    return x(i) + int(s / 2);
}

int PaneLayout::bodyWidth() const
{
    const int b = ClampToPixel(std::trunc(s));
    if (s > 8)
        return b - 2;
    if (s > 2)
        return b - 1;
    return b;
}

PaneLayout MakePaneLayout(int width, int height, int textHeight, bool title, bool dateAxis,
                          bool leftScale, bool rightScale, double spacing, int firstBar,
                          int barCount)
{
    PaneLayout p;
    p.W = width;
    p.H = height;
    p.th = textHeight;
    p.T = title ? p.th : p.th / 2;
    p.f = leftScale ? PaneLayout::ScaleWidth : 0;
    p.g = rightScale ? PaneLayout::ScaleWidth : 0;
    p.Bm = dateAxis ? PaneLayout::DateAxisHeight : p.th / 2;
    p.s = spacing > 0 && std::isfinite(spacing) ? spacing : 1;
    p.n = qMax(0, barCount);
    p.V = qMax(0, ClampToPixel(std::trunc((p.W - p.g - p.f) / p.s)));
    p.F = qMax(0, firstBar);
    p.L = qMin(p.F + p.V, p.n);
    return p;
}

int ClampToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    return int(qBound(-PixelLimit, value, PixelLimit));
}

void ValueRange::add(const double *values, int count, int from, int to)
{
    to = qMin(to, count);
    for (int i = qMax(0, from); i < to; ++i) {
        const double v = values[i];
        if (v == Missing || !std::isfinite(v))
            continue;
        m_high = qMax(m_high, v);
        m_low = qMin(m_low, v);
    }
}

void ValueRange::finish()
{
    if (m_lowToZero && m_low > 0)
        m_low = 0;
    m_high *= 1.005;
    if (std::trunc(m_high * 1e4) == 0)
        m_high = 0;
    if (std::trunc(m_low * 1e4) == 0)
        m_low = -0.001;
}

void ValueRange::setBounds(double high, double low)
{
    m_high = high;
    m_low = low;
}

double ValueRange::k(const PaneLayout &p) const
{
    return valid() ? p.plotHeight() / (m_high - m_low) : 0;
}

int ValueRange::y(const PaneLayout &p, double v) const
{
    return p.H - ClampToPixel(std::trunc((v - m_low) * k(p))) - p.Bm;
}

double ValueRange::valueAt(const PaneLayout &p, int y) const
{
    const double scale = k(p);
    return scale > 0 ? m_high - (y - p.T) / scale : Missing;
}

LabelFormat LabelFormat::fromHigh(double high)
{
    LabelFormat out;
    const int d = int(QString::asprintf("%.0f", high).size());
    if (d >= 13) {
        out.width = 8;
        out.decimals = 2;
    } else if (d >= 8) {
        out.multiplier = qint64(std::pow(10, d - 7));
    } else if (d <= 5) {
        out.width = d;
        out.decimals = qMin(7 - d, 2);
    }
    return out;
}

LabelFormat LabelFormat::forPane(double high, const QVector<Division> &divisions, int digits)
{
    constexpr int MostDecimals = 10;
    LabelFormat out = fromHigh(high);
    out.valueDecimals = out.decimals;
    if (out.multiplier > 1)
        return out;
    if (digits >= 0)
        out.decimals = qMin(digits, MostDecimals);
    // Every label reads as its division's round value, and no two adjacent alike.
    const double step =
        divisions.size() > 1 ? std::abs(divisions[0].value - divisions[1].value) : 0;
    auto readable = [&] {
        for (qsizetype j = 0; j < divisions.size(); ++j) {
            const QString label = out.scaleLabel(divisions[j].value);
            if (j > 0 && label == out.scaleLabel(divisions[j - 1].value))
                return false;
            if (std::abs(label.toDouble() - divisions[j].value) > step * 1e-3)
                return false;
        }
        return true;
    };
    while (out.decimals < MostDecimals && !readable())
        ++out.decimals;
    out.valueDecimals = out.decimals;
    if (digits < 0 && step > 0) {
        const int fine = int(std::ceil(-std::log10(step))) + 2;
        out.valueDecimals = std::clamp(fine, out.decimals, MostDecimals);
    }
    return out;
}

QString LabelFormat::format(double value) const
{
    return QString::asprintf("%*.*f", width, decimals, value);
}

QString LabelFormat::titleValue(double value) const
{
    return QString::asprintf("%.*f", valueDecimals, value);
}

QString LabelFormat::scaleLabel(double value) const
{
    return format(value / double(multiplier)).trimmed();
}

QString LabelFormat::multiplierText() const
{
    if (multiplier <= 1)
        return QString();
    if (multiplier > 9999)
        return QStringLiteral("×%1万").arg(multiplier / 10000);
    return QStringLiteral("×%1").arg(multiplier);
}

QVector<Division> Divisions(const PaneLayout &p, const ValueRange &range)
{
    const int plot = p.plotHeight();
    int count = plot / 35;
    if (count == 0)
        count = qMin(8, plot / (p.th + 6) + 1);
    QVector<Division> out;
    if (count <= 0 || !range.valid())
        return out;
    // At round values, about as many as the plot has room for: a scale reads
    // 1.1400, 1.1420 ..., not the range's ends cut into equal parts.
    const double step = roundStep((range.high() - range.low()) / count);
    if (!std::isfinite(step) || step <= 0)
        return out;
    const double tolerance = step * 1e-9;
    const double top = std::floor((range.high() + tolerance) / step);
    for (int j = 0; j <= count + 1; ++j) { // bounded where the step is lost in the values' size
        const double value = (top - j) * step + 0.0; // never a negative zero
        if (value < range.low() - tolerance)
            break;
        out.append({range.y(p, value), value});
    }
    return out;
}

QVector<Extreme> LocalExtremes(const PaneLayout &p, const double *high, const double *low)
{
    QVector<Extreme> out;
    if (p.L <= p.F)
        return out;
    double top = high[p.F], bottom = low[p.F];
    for (int i = p.F; i < p.L; ++i) {
        top = qMax(top, high[i]);
        bottom = qMin(bottom, low[i]);
    }
    if (!(top > bottom))
        return out;
    const int w = qMax(10, p.V / 20);
    for (int i = p.F; i < p.L; ++i) {
        const int from = qMax(p.F, i - w), to = qMin(p.L - 1, i + w);
        double most = high[i], least = low[i];
        for (int j = from; j <= to; ++j) {
            most = qMax(most, high[j]);
            least = qMin(least, low[j]);
        }
        if (high[i] == most)
            out.append({i, true, high[i]});
        else if (low[i] == least)
            out.append({i, false, low[i]});
    }
    return out;
}

CursorBar CursorBarAt(const PaneLayout &p, int cursorY, int cursorX)
{
    CursorBar c;
    if (p.n <= 0)
        return c;
    if (cursorY == -2) {
        c.bar = p.L > p.F ? qBound(p.F, cursorX, p.L - 1) : p.F;
        c.pixel = ClampToPixel(std::trunc(p.s * (c.bar - p.F))) + p.f + int(p.s / 2);
        if (p.s > 8)
            --c.pixel;
        return c;
    }
    c.bar = qBound(p.F, ClampToPixel(std::trunc((cursorX - p.f) / p.s)) + p.F, p.n - 1);
    c.pixel = cursorX;
    return c;
}

int ClampSpan(int start, int size, int low, int high)
{
    return qMax(low, qMin(start, high - size));
}

QVector<int> HourMarks(const PaneLayout &p, const double *times, int count)
{
    QVector<int> out;
    const int end = qMin(p.L, count);
    for (int i = qMax(1, p.F); i < end; ++i) {
        if (int(times[i]) / 100 == int(times[i - 1]) / 100 + 1)
            out.append(i);
    }
    return out;
}
