#include "backtest/StrategyParameters.h"

#include "formula/TIndicators.h"
#include "foundation/ToolsText.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxValues = 100000;

bool number(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// A parameter's value as the INPUT lines take it, appended without a temporary.
void appendNumber(QString &out, double v)
{
    char text[32];
    const int size = std::snprintf(text, sizeof text, "%.15g", v);
    out.append(QLatin1StringView(text, qBound(0, size, int(sizeof text) - 1)));
}

QString format(double v)
{
    QString text;
    appendNumber(text, v);
    return text;
}

} // namespace

int ParameterRange::count() const
{
    // A hair of tolerance so that 0.1:0.5:0.1 includes 0.5.
    return step > 0 ? int(std::floor((to - from) / step + 1e-9)) + 1 : 1;
}

double ParameterRange::value(int index) const
{
    return from + index * step;
}

bool ParseParameterRange(const QString &text, ParameterRange &range, QString &error)
{
    const qsizetype equals = text.indexOf(u'=');
    const QStringList parts = text.mid(equals + 1).split(u':');
    range.name = text.left(equals).trimmed();
    bool ok = equals > 0 && !range.name.isEmpty() && (parts.size() == 1 || parts.size() == 3);
    ok = ok && number(parts.at(0), range.from);
    range.to = range.from;
    range.step = 0;
    if (ok && parts.size() == 3)
        ok = number(parts.at(1), range.to) && number(parts.at(2), range.step) && range.step > 0 &&
             range.to >= range.from && (range.to - range.from) / range.step < MaxValues;
    if (!ok)
        error = u"--param takes NAME=VALUE or NAME=FROM:TO:STEP (FROM <= TO, STEP > 0), not "
                "\"%1\""_s.arg(text);
    return ok;
}

ParameterGrid::ParameterGrid(std::vector<ParameterRange> ranges) : m_ranges(std::move(ranges)) {}

qint64 ParameterGrid::count() const
{
    qint64 n = 1;
    for (const ParameterRange &r : m_ranges)
        n = std::min<qint64>(n * r.count(), MaxSets + 1);
    return n;
}

void ParameterGrid::values(qint64 index, std::vector<double> &out) const
{
    out.resize(m_ranges.size());
    for (size_t i = m_ranges.size(); i-- > 0;) {
        const int n = m_ranges[i].count();
        out[i] = m_ranges[i].value(int(index % n));
        index /= n;
    }
}

bool StrategyText::Prepare(const QString &text, const std::vector<ParameterRange> &ranges,
                           bool declare, QString &error)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    QStringList lines = text.split(lineBreak);
    std::vector<std::vector<int>> lineOf(ranges.size()); // per range, its INPUT lines
    for (size_t r = 0; r < ranges.size(); ++r) {
        const ParameterRange &range = ranges[r];
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).contains(u"INPUT"_s, Qt::CaseInsensitive))
                continue;
            TIndPara p;
            p.ParseInputLine(TrimText(lines.at(i)));
            if (p.SName.compare(range.name, Qt::CaseInsensitive) != 0)
                continue;
            double low = 0, high = 0;
            if ((number(p.VRangeS, low) && range.from < low) ||
                (number(p.VRangeE, high) && range.to > high)) {
                error = u"--param %1 takes values from %2 to %3"_s.arg(range.name, p.VRangeS,
                                                                       p.VRangeE);
                return false;
            }
            lineOf[r].push_back(int(i));
        }
        if (!lineOf[r].empty())
            continue;
        if (!declare) {
            error = u"the formula has no parameter %1"_s.arg(range.name);
            return false;
        }
        lines.prepend(
            u"%1:=INPUT(%2,%3,%2,%2);"_s.arg(range.name, format(range.from), format(range.to)));
        for (std::vector<int> &ofRange : lineOf)
            for (int &line : ofRange)
                ++line;
        lineOf[r].push_back(0);
    }
    makePieces(lines, lineOf);
    return true;
}

// The text cut where the values go: each INPUT line of a range is written again up
// to its current value, the value, then ");" (the last range naming a line sets it).
void StrategyText::makePieces(const QStringList &lines, const std::vector<std::vector<int>> &lineOf)
{
    std::vector<int> rangeOf(size_t(lines.size()), -1);
    for (size_t r = 0; r < lineOf.size(); ++r)
        for (int line : lineOf[r])
            rangeOf[size_t(line)] = int(r);
    m_pieces.assign(1, {});
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString &text = m_pieces.back().text;
        if (i > 0)
            text += u"\r\n"_s;
        const int range = rangeOf[size_t(i)];
        if (range < 0) {
            text += lines.at(i);
            continue;
        }
        TIndPara p;
        p.ParseInputLine(TrimText(lines.at(i)));
        const QString current = p.Value;
        p.Value.clear();
        const QString line = p.GetInputLine();
        text += QStringView(line).chopped(2);
        m_pieces.push_back({u");"_s, range, current});
    }
}

QString StrategyText::With(const std::vector<double> &values) const
{
    QString text;
    With(values, text);
    return text;
}

void StrategyText::With(const std::vector<double> &values, QString &text) const
{
    text.resize(0);
    for (const Piece &piece : m_pieces) {
        if (piece.range >= 0 && size_t(piece.range) < values.size())
            appendNumber(text, values[size_t(piece.range)]);
        else if (piece.range >= 0)
            text += piece.current;
        text += piece.text;
    }
}
