#include "reports/ReportTemplate.h"

#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsPaths.h"
#include "foundation/ToolsTime.h"
#include "foundation/USysDebugLog.h"
#include "reports/ReportData.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxEachDepth = 16;
// What a statement of thousands of rows needs, many times over; a layout that
// asks for more (rows to the power of its nesting) is cut there.
constexpr qsizetype MaxOutputChars = 16 * 1024 * 1024;
constexpr qint64 MaxSteps = 2'000'000;

struct Node
{
    enum Kind
    {
        Text,
        Value,
        Sum,
        Each,
        Unavailable
    } kind = Text;
    QString text; // literal text, or the tag's argument
    QString format;
    QList<Node> children; // Each only
};

// pos moves past the {{/each}} that closes the block it is in (or to the end),
// counting the blocks inside without descending into them.
void skipBlock(const QString &layout, qsizetype &pos)
{
    for (int open = 1; open > 0;) {
        const qsizetype start = layout.indexOf(u"{{"_s, pos);
        const qsizetype close = start < 0 ? -1 : layout.indexOf(u"}}"_s, start + 2);
        if (close < 0) {
            pos = layout.size();
            return;
        }
        pos = close + 2;
        const QString tag = layout.mid(start + 2, close - start - 2).trimmed();
        if (tag.compare(u"/each"_s, Qt::CaseInsensitive) == 0)
            --open;
        else if (tag.startsWith(u"#each "_s, Qt::CaseInsensitive))
            ++open;
    }
}

// Parses from pos up to the closing tag {{/each}} (or the end); pos moves past it.
// An {{#each}} deeper than MaxEachDepth renders nothing and sets cut.
QList<Node> parseNodes(const QString &layout, qsizetype &pos, int depth, bool &cut)
{
    QList<Node> nodes;
    while (pos < layout.size()) {
        const qsizetype open = layout.indexOf(u"{{"_s, pos);
        const qsizetype close = open < 0 ? -1 : layout.indexOf(u"}}"_s, open + 2);
        if (close < 0) {
            nodes.append({Node::Text, layout.mid(pos), {}, {}});
            pos = layout.size();
            break;
        }
        if (open > pos)
            nodes.append({Node::Text, layout.mid(pos, open - pos), {}, {}});
        pos = close + 2;
        QString tag = layout.mid(open + 2, close - open - 2).trimmed();
        if (tag.compare(u"/each"_s, Qt::CaseInsensitive) == 0)
            return nodes;
        Node node;
        const qsizetype bar = tag.indexOf(u'|');
        if (bar >= 0) {
            node.format = tag.mid(bar + 1).trimmed().toLower();
            tag = tag.left(bar).trimmed();
        }
        const qsizetype blank = tag.indexOf(u' ');
        const QString word = blank < 0 ? QString() : tag.left(blank).toLower();
        node.text = blank < 0 ? tag : tag.mid(blank + 1).trimmed();
        if (word == u"#each"_s && depth >= MaxEachDepth) {
            skipBlock(layout, pos);
            cut = true;
            continue;
        }
        if (word == u"#each"_s) {
            node.kind = Node::Each;
            node.children = parseNodes(layout, pos, depth + 1, cut);
        } else if (word == u"sum"_s) {
            node.kind = Node::Sum;
        } else if (word == u"unavailable"_s) {
            node.kind = Node::Unavailable;
        } else {
            node.kind = Node::Value;
            node.text = tag;
        }
        nodes.append(node);
    }
    return nodes;
}

struct Cursor
{
    const ReportDataset *set = nullptr;
    qsizetype row = -1;
};

struct Value
{
    QVariant value;
    MemTable::FieldType type = MemTable::FieldType::String;
};

// Field terms joined by + and -, of one record.
Value evaluate(const MemTable &table, qsizetype row, const QString &expr)
{
    static const QRegularExpression term(u"([+-]?)\\s*([A-Za-z_][A-Za-z0-9_]*)"_s);
    Value result;
    double total = 0;
    bool allIntegers = true;
    int terms = 0;
    for (auto it = term.globalMatch(expr); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype column = table.fieldIndex(m.capturedView(2));
        if (column < 0)
            return {};
        const MemTable::FieldType type = table.field(column).type;
        if (++terms == 1) {
            result = {table.value(row, column), type};
            if (m.capturedView(1) != u"-"_s && !expr.contains(u'+') && !expr.contains(u'-'))
                return result;
        }
        allIntegers = allIntegers && type == MemTable::FieldType::Integer;
        const double v = table.value(row, column).toDouble();
        total += m.capturedView(1) == u"-"_s ? -v : v;
    }
    if (terms == 0)
        return {};
    return {total, allIntegers ? MemTable::FieldType::Integer : MemTable::FieldType::Float};
}

QString formatted(const Value &v, QString format, const ReportData &data,
                  int priceDigits = ReportPriceDigits)
{
    if (!v.value.isValid())
        return QString();
    if (format.isEmpty()) {
        if (v.type == MemTable::FieldType::Float)
            format = u"money"_s;
        else if (v.type == MemTable::FieldType::DateTime)
            format = u"date"_s;
    }
    const double number = v.value.toDouble();
    if (format == u"money"_s)
        return FormatAmount(2, false, QString(), number);
    if (format == u"int"_s)
        return FormatAmount(0, false, QString(), number);
    if (format == u"price"_s)
        return QString::number(number, 'f', priceDigits);
    if (format == u"date"_s || format == u"datetime"_s)
        return number == 0 ? QString()
                           : qtFromDateTime(number).toString(
                                 format == u"date"_s ? data.dateFormat : data.dateTimeFormat);
    if (format == u"side"_s)
        return number == 0 ? u"S"_s : u"B"_s;
    return v.value.toString();
}

class Renderer
{
public:
    Renderer(const ReportData &data, const QString &unavailable)
        : m_data(data), m_unavailable(unavailable)
    {
    }

    bool isCut() const { return m_cut; }

    void render(const QList<Node> &nodes, const Cursor &at, QString &out)
    {
        for (const Node &node : nodes) {
            if (m_cut || ++m_steps > MaxSteps || out.size() > MaxOutputChars) {
                m_cut = true;
                return;
            }
            switch (node.kind) {
            case Node::Text:
                out += node.text;
                break;
            case Node::Value:
                out += formatted(value(node.text, at), node.format, m_data, priceDigits(at))
                           .toHtmlEscaped();
                break;
            case Node::Sum:
                out += formatted(sum(node.text), node.format, m_data).toHtmlEscaped();
                break;
            case Node::Unavailable: {
                const ReportDataset *set = m_data.find(node.text);
                if (set && !set->available)
                    out += m_unavailable.toHtmlEscaped();
                break;
            }
            case Node::Each:
                if (const ReportDataset *set = m_data.find(node.text))
                    for (qsizetype r = 0; r < set->table.rowCount() && !m_cut; ++r) {
                        m_cut = ++m_steps > MaxSteps;
                        render(node.children, {set, r}, out);
                    }
                break;
            }
        }
    }

private:
    Value value(const QString &expr, const Cursor &at) const
    {
        if (expr.compare(u"StartDt"_s, Qt::CaseInsensitive) == 0)
            return {m_data.startDt, MemTable::FieldType::DateTime};
        if (expr.compare(u"EndDt"_s, Qt::CaseInsensitive) == 0)
            return {m_data.endDt, MemTable::FieldType::DateTime};
        if (expr.compare(u"PrintTime"_s, Qt::CaseInsensitive) == 0)
            return {m_data.printTime, MemTable::FieldType::DateTime};
        const qsizetype dot = expr.indexOf(u'.');
        if (dot == 4 && expr.startsWith(u"Text."_s, Qt::CaseInsensitive))
            return {m_data.texts.value(expr.mid(dot + 1)), MemTable::FieldType::String};
        if (dot < 0)
            return at.set ? evaluate(at.set->table, at.row, expr) : Value();
        const ReportDataset *set = m_data.find(QStringView(expr).left(dot));
        if (!set || set->table.rowCount() == 0)
            return {};
        return evaluate(set->table, 0, expr.mid(dot + 1));
    }

    // The current record's Digit, clamped; the default where it has none.
    static int priceDigits(const Cursor &at)
    {
        const qsizetype field = at.set ? at.set->table.fieldIndex(ReportDigitField) : -1;
        if (field < 0 || at.row < 0)
            return ReportPriceDigits;
        return qBound(0, at.set->table.value(at.row, field).toInt(), 10);
    }

    Value sum(const QString &expr) const
    {
        const qsizetype dot = expr.indexOf(u'.');
        const ReportDataset *set = dot < 0 ? nullptr : m_data.find(QStringView(expr).left(dot));
        if (!set)
            return {};
        Value total{0.0, MemTable::FieldType::Integer};
        for (qsizetype r = 0; r < set->table.rowCount(); ++r) {
            const Value v = evaluate(set->table, r, expr.mid(dot + 1));
            if (v.type != MemTable::FieldType::Integer)
                total.type = MemTable::FieldType::Float;
            total.value = total.value.toDouble() + v.value.toDouble();
        }
        return total;
    }

    const ReportData &m_data;
    const QString &m_unavailable;
    qint64 m_steps = 0;
    bool m_cut = false;
};

} // namespace

QString RenderReportTemplate(const QString &layout, const ReportData &data,
                             const QString &unavailableText, bool *complete)
{
    qsizetype pos = 0;
    bool cut = false;
    const QList<Node> nodes = parseNodes(layout, pos, 0, cut);
    QString out;
    out.reserve(qMin(layout.size() * 2, MaxOutputChars));
    Renderer renderer(data, unavailableText);
    renderer.render(nodes, {}, out);
    cut = cut || renderer.isCut();
    if (cut)
        DebugLogFmt("Report layout cut: {{#each}} nested deeper than %d or more than %d "
                    "characters of output",
                    MaxEachDepth, qint64(MaxOutputChars));
    if (complete)
        *complete = !cut;
    return out;
}

TReportEngine::TReportEngine() : m_layout(BuiltInStatementLayout()) {}

bool TReportEngine::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        DebugLogFmt("Report layout not read: %s: %s", path, file.errorString());
        return false;
    }
    m_layout = QString::fromUtf8(file.readAll());
    return true;
}

QString TReportEngine::FileName(const QString &appDir, const QString &reportName)
{
    return JoinPath({appDir, reportName + u"_cs.dat"_s});
}
