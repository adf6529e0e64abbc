#include "foundation/ToolsNumbers.h"

#include "foundation/CheckedInt.h"
#include "foundation/ToolsText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxDecimals = 7;
constexpr int SignificantDigits = 15;

// Fixed-point text of value rounded half away from zero on its 15 significant
// decimal digits, so 2.675 prints as 2.68 like the number the user typed. Built in
// a byte buffer and made a text once: prices are formatted on every quote.
QString formatDecimal(double value, int decimals, bool grouping)
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    if (!std::isfinite(value))
        return QString::number(value);
    char buf[40];
    char *const end = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value),
                                    std::chars_format::scientific, SignificantDigits - 1)
                          .ptr;
    *end = '\0';
    std::string digits(1, buf[0]);
    digits.append(buf + 2, SignificantDigits - 1);
    int point = std::atoi(std::strchr(buf, 'e') + 1) + 1; // value = 0.digits * 10^point
    const int keep = point + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        int i = keep - 1;
        if (up) {
            for (; i >= 0 && digits[size_t(i)] == '9'; --i)
                digits[size_t(i)] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[size_t(i)];
            }
        }
    }
    const auto digitAt = [&](int i) {
        return i >= 0 && i < int(digits.size()) ? digits[size_t(i)] : '0';
    };
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    QVarLengthArray<char, 64> text;
    if (value < 0 && !allZero)
        text.append('-');
    for (int i = 0; i < point; ++i) {
        if (grouping && i > 0 && (point - i) % 3 == 0)
            text.append(',');
        text.append(digitAt(i));
    }
    if (point <= 0)
        text.append('0');
    if (decimals > 0) {
        text.append('.');
        for (int k = 0; k < decimals; ++k)
            text.append(digitAt(point + k));
    }
    return QString::fromLatin1(text.constData(), text.size());
}

double listValue(const QString &entry)
{
    return entry.trimmed().toDouble();
}

void scaleEntries(QStringList &list, double factor)
{
    for (QString &entry : list) {
        const double c = factor * listValue(entry);
        const int d = c < 0.1 ? 2 : (c > 9 ? 0 : 1);
        entry = FormatAmount(d, true, QString(), c);
    }
}

} // namespace

QString FormatAmount(int decimals, bool blankIfZero, const QString &prefix, double value)
{
    if (blankIfZero && value == 0)
        return QString();
    return prefix + formatDecimal(value, decimals, true);
}

QString FormatPrice(int decimals, bool blankIfZero, const QString &prefix, double value)
{
    if (blankIfZero && value == 0)
        return QString();
    return prefix + formatDecimal(value, decimals, false);
}

int DigitsOfUnit(double unit)
{
    const double u = unit * 10000;
    if (u >= 10000)
        return 0;
    if (u >= 1000)
        return 1;
    if (u >= 100)
        return 2;
    if (u >= 10)
        return 3;
    return 4;
}

bool SameValue6(double a, double b)
{
    // NaN equals only NaN and an infinity only itself; finite values never match them.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b || (std::isnan(a) && std::isnan(b));
    return checkedInt<qint64>(a * 1000000) == checkedInt<qint64>(b * 1000000);
}

int CompareValue4(double a, double b)
{
    // nearbyint rounds ties to even in the default rounding mode.
    const auto x = checkedInt<qint64>(std::nearbyint(a * 10000));
    const auto y = checkedInt<qint64>(std::nearbyint(b * 10000));
    return x < y ? -1 : (x > y ? 1 : 0);
}

void FillIntList(const QList<int> &values, QStringList &list, int limit)
{
    list.clear();
    for (const int v : values) {
        if (limit != 0 && v > limit)
            break;
        list << QString::number(v);
    }
}

void FillTextList(const QString &text, const QString &separator, QStringList &list, int limit,
                  bool keepEmpty)
{
    QStringList pieces;
    SplitText(text, separator, pieces, keepEmpty);
    if (limit == 0) {
        list = pieces;
        return;
    }
    list.clear();
    bool hasLimit = false;
    for (const QString &piece : pieces) {
        const int v = piece.trimmed().toInt();
        if (v > limit)
            break;
        hasLimit = hasLimit || v == limit;
        list << piece;
    }
    if (!hasLimit)
        list.prepend(QString::number(limit));
}

void FillScaledList(const QList<int> &values, QStringList &list, double factor, int limit)
{
    FillIntList(values, list, limit);
    scaleEntries(list, factor);
}

void FillScaledTextList(const QString &text, const QString &separator, QStringList &list,
                        double factor, int limit, bool keepEmpty)
{
    FillTextList(text, separator, list, limit, keepEmpty);
    scaleEntries(list, factor);
}

int IndexOfListValue(const QStringList &list, double value)
{
    constexpr double tolerance = 1e-16;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double v = listValue(list[i]);
        if (std::fabs(v - value) <= tolerance * std::max(std::fabs(v), std::fabs(value)))
            return int(i);
    }
    return list.isEmpty() ? -1 : 0;
}

QString LotsText(double lots, bool asMoney)
{
    const int decimals = lots < 0.1 ? 2 : 1;
    return asMoney ? FormatAmount(decimals, false, QString(), lots)
                   : FormatPrice(decimals, false, QString(), lots);
}
