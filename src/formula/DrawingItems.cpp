#include "formula/DrawingItems.h"

using namespace Qt::StringLiterals;

DrawingItem DrawingItem::parse(const QString &item)
{
    DrawingItem out;
    const qsizetype eq = item.indexOf(u'=');
    out.kind = item.left(eq).trimmed().toLower();
    QString rest = eq < 0 ? QString() : item.mid(eq + 1);
    if (const qsizetype styleAt = rest.indexOf(u"::"_s); styleAt >= 0) {
        out.style = rest.mid(styleAt + 2);
        rest.truncate(styleAt);
    }
    if (out.kind == u"syline"_s)
        out.args = QStringList{rest.trimmed()};
    else if (!rest.isEmpty())
        out.args = rest.split(u',');
    for (QString &a : out.args)
        a = a.trimmed();
    return out;
}

QVector<int> DrawingItem::rangeArguments() const
{
    if (kind == u"syline"_s)
        return {0};
    if (kind == u"stickline"_s)
        return {0, 1};
    if (kind == u"drawkline"_s)
        return {0, 1, 2, 3};
    if (kind == u"ployline"_s || kind == u"drawicon"_s || kind == u"drawtext"_s)
        return {1};
    return {0};
}

bool DrawingItem::pullsLowToZero() const
{
    return kind == u"volstick"_s || (style + u',').contains(u"stick,"_s);
}

quint32 ColorOf(const QString &text, const ParameterLookup &parameters)
{
    static const std::pair<QString, quint32> names[] = {
        {u"COLORBLACK"_s, 0x000000},      {u"COLORBLUE"_s, 0xFF0000},
        {u"COLORGREEN"_s, 0x00FF00},      {u"COLORCYAN"_s, 0xFFFF00},
        {u"COLORRED"_s, 0x0000FF},        {u"COLORMAGENTA"_s, 0xFF00FF},
        {u"COLORBROWN"_s, 0x000080},      {u"COLORLIGHTGRAY"_s, 0xC0C0C0},
        {u"COLORGRAY"_s, 0x808080},       {u"COLORLIGHTBLUE"_s, 0x800000},
        {u"COLORLIGHTGREEN"_s, 0x008000}, {u"COLORLIGHTCYAN"_s, 0x808000},
        {u"COLORLIGHTRED"_s, 0x000080},   {u"COLORLIGHTMAGENTA"_s, 0x800080},
        {u"COLORYELLOW"_s, 0x00FFFF},     {u"COLORWHITE"_s, 0xFFFFFF},
    };
    QString name = text.trimmed().toUpper();
    if (!name.contains(u"COLOR"_s)) {
        QString value;
        if (!parameters || !parameters(text.trimmed(), value) || value.isEmpty())
            return 0xFFFFFF;
        name = value.trimmed().toUpper();
    }
    for (const auto &[known, colour] : names) {
        if (name == known)
            return colour;
    }
    if (name.size() == 11 && name.startsWith(u"COLOR"_s)) {
        bool ok = false;
        const uint value = name.right(6).toUInt(&ok, 16);
        if (ok)
            return value;
    }
    return 0xFFFFFF;
}

LineStyle LineStyle::parse(const QString &style, const ParameterLookup &parameters)
{
    LineStyle out;
    const QStringList tokens = style.split(u',', Qt::SkipEmptyParts);
    for (const QString &raw : tokens) {
        const QString token = raw.trimmed().toLower();
        if (token.startsWith(u"linedashdotdot"_s))
            out.pen = PenKind::DashDotDot;
        else if (token.startsWith(u"linedashdot"_s))
            out.pen = PenKind::DashDot;
        else if (token.startsWith(u"linedash"_s))
            out.pen = PenKind::Dash;
        else if (token.startsWith(u"linedot"_s))
            out.pen = PenKind::Dot;
        else if (token.startsWith(u"color"_s))
            out.colour = ColorOf(token, parameters);
        else if (token.startsWith(u"linethick"_s) && token.size() == 10 && token[9] >= u'1' &&
                 token[9] <= u'9')
            out.width = token[9].digitValue();
    }
    return out;
}
