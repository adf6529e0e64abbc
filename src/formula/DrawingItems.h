#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// The drawing items a run leaves ("kind=arguments[::style]") and the colour and
// line-style vocabulary of their styles. Colours are Windows values $BBGGRR.

struct DrawingItem
{
    QString kind;      // "syline", "stickline", ...
    QStringList args;  // a line output has one: its name
    QString style;

    static DrawingItem parse(const QString &item);
    // Indices of the arguments whose series set the value range.
    QVector<int> rangeArguments() const;
    // A style with "stick," or a volume stick pulls the low of the range to 0.
    bool pullsLowToZero() const;
};

// The parameter table's value of a name, for colours given by parameter.
using ParameterLookup = std::function<bool(const QString &name, QString &value)>;

// The colour of a name ("COLORRED", "COLOR00FFFF", a parameter holding one); white
// for anything else.
quint32 ColorOf(const QString &text, const ParameterLookup &parameters = {});

enum class PenKind { Solid, Dash, Dot, DashDot, DashDotDot };

struct LineStyle
{
    PenKind pen = PenKind::Solid;
    quint32 colour = 0xFFFFFF;
    int width = 1;

    // Tokens in order; the longest line-pattern prefix wins, only LINETHICK1 to
    // LINETHICK9 set the width.
    static LineStyle parse(const QString &style, const ParameterLookup &parameters = {});
};
