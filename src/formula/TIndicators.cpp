#include "formula/TIndicators.h"

#include "foundation/ToolsText.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString LineEnd = u"\r\n"_s;

// The trimmed text between the first ":=" and the following ";" (or the end).
QString declaredValue(const QString &line)
{
    const qsizetype start = line.indexOf(u":="_s);
    if (start < 0)
        return QString();
    const qsizetype end = line.indexOf(u';', start + 2);
    return TrimText(line.mid(start + 2, end < 0 ? -1 : end - start - 2));
}

// Appends block, closing its last line when it is left open.
void appendBlock(QString &text, const QString &block)
{
    text += block;
    if (!block.isEmpty() && !block.endsWith(LineEnd))
        text += LineEnd;
}

} // namespace

const PropertyTable &TIndPara::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TIndPara, SName),
        QVX_FIELD(TIndPara, STitle),
        QVX_FIELD(TIndPara, VRangeS),
        QVX_FIELD(TIndPara, VRangeE),
        QVX_FIELD(TIndPara, Value),
        QVX_FIELD(TIndPara, VDefault),
        QVX_FIELD(TIndPara, Remark),
    });
    return table;
}

QString TIndPara::GetInputLine() const
{
    return u"%1:=INPUT(%2,%3,%4,%5);"_s.arg(SName, VRangeS, VRangeE, VDefault, Value);
}

void TIndPara::ParseInputLine(const QString &line)
{
    const qsizetype assign = line.indexOf(u":="_s);
    SName = TrimText(line.left(qMax<qsizetype>(assign, 0)));
    STitle = SName;
    const QString rest = assign < 0 ? line : line.mid(assign + 2);
    QStringList pieces;
    const qsizetype open = rest.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : rest.indexOf(u')', open + 1);
    if (open >= 0 && close > open)
        pieces = rest.mid(open + 1, close - open - 1).split(u',');
    QString *fields[] = {&VRangeS, &VRangeE, &VDefault, &Value};
    for (qsizetype i = 0; i < 4; ++i)
        *fields[i] = TrimText(pieces.value(i));
}

void TIndParas::Assign(const TIndParas &source)
{
    Clear();
    for (qsizetype i = 0; i < source.Count(); ++i)
        source.at(i)->AssignTo(*Add());
}

TIndPara *TIndParas::FindParameter(const TIndParas &parameters, const QString &name)
{
    for (qsizetype i = 0; i < parameters.Count(); ++i) {
        if (parameters.at(i)->SName.compare(name, Qt::CaseInsensitive) == 0)
            return parameters.at(i);
    }
    return nullptr;
}

const PropertyTable &TIndSerie::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TIndSerie, SName),
        QVX_FIELD(TIndSerie, STitle),
        QVX_FIELD(TIndSerie, SProgram),
        QVX_FIELD(TIndSerie, Remark),
    });
    return table;
}

void TIndSeries::Assign(const TIndSeries &source)
{
    Clear();
    for (qsizetype i = 0; i < source.Count(); ++i)
        source.at(i)->AssignTo(*Add());
}

const PropertyTable &TIndicator::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TIndicator, GroupName),
        QVX_FIELD(TIndicator, SName),
        QVX_FIELD(TIndicator, STitle),
        QVX_FIELD(TIndicator, MainWin),
        QVX_FIELD(TIndicator, SProgram),
        QVX_FIELD(TIndicator, Remark),
        publishedObject("Parameters"),
        publishedObject("Serieses"),
    });
    return table;
}

void TIndicator::Assign(const TIndicator &source)
{
    source.AssignTo(*this);
    Parameters.Assign(source.Parameters);
    Serieses.Assign(source.Serieses);
}

void TIndicator::GetEditText(QString &text) const
{
    text = u"TECHNAME:=%1;"_s.arg(SName) + LineEnd;
    text += u"TECHTITLE:=%1;"_s.arg(STitle) + LineEnd;
    text += u"TECHGROUP:=%1;"_s.arg(GroupName) + LineEnd;
    text += u"TECHWIN:=%1;"_s.arg(MainWin ? 0 : 1) + LineEnd;
    for (qsizetype i = 0; i < Parameters.Count(); ++i)
        text += Parameters.at(i)->GetInputLine() + LineEnd;
    appendBlock(text, SProgram);
    appendBlock(text, Remark);
}

void TIndicator::GetProgramText(QString &text) const
{
    text = u"TECHNAME:=%1;"_s.arg(SName) + LineEnd;
    text += u"TECHTITLE:=%1;"_s.arg(STitle) + LineEnd;
    for (qsizetype i = 0; i < Parameters.Count(); ++i)
        text += Parameters.at(i)->GetInputLine() + LineEnd;
    appendBlock(text, SProgram);
}

void TIndicator::ParseText(const QString &text)
{
    Parameters.Clear();
    Serieses.Clear();
    Remark.clear();
    SProgram.clear();
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    for (const QString &raw : text.split(lineBreak)) {
        const QString line = TrimText(raw);
        if (line.isEmpty())
            continue;
        if (line.contains(u"TECHGROUP"_s))
            GroupName = declaredValue(line);
        else if (line.contains(u"TECHNAME"_s))
            SName = declaredValue(line);
        else if (line.contains(u"TECHTITLE"_s))
            STitle = declaredValue(line);
        else if (line.contains(u"TECHWIN"_s))
            MainWin = declaredValue(line).toInt() == 0;
        else if (line.startsWith(u'*'))
            Remark += line + LineEnd;
        else if (!line.contains(u"INPUT"_s))
            SProgram += line + LineEnd;
        else
            Parameters.Add()->ParseInputLine(line);
    }
}

TIndicator *TIndicators::AddIndicator(const QString &name, const QString &text)
{
    TIndicator *item = Add();
    item->SName = name;
    item->ParseText(text);
    return item;
}

qsizetype TIndicators::IndexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < Count(); ++i) {
        if (at(i)->SName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TIndicator *TIndicators::FindIndicator(const QString &name) const
{
    const qsizetype index = IndexOfName(name);
    return index < 0 ? nullptr : at(index);
}

void TIndicators::Assign(const TIndicators &source)
{
    Clear();
    for (qsizetype i = 0; i < source.Count(); ++i)
        Add()->Assign(*source.at(i));
}
