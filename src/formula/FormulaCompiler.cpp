#include "formula/FormulaCompiler.h"

#include "formula/FormulaSyntax.h"
#include "formula/FormulaTexts.h"
#include "formula/TFunclist.h"
#include "foundation/ToolsText.h"

using namespace Qt::StringLiterals;
using namespace FormulaSyntax;

namespace {

constexpr int MaxStatements = 100;
constexpr int MaxArguments = 101;
const QString QuoteMark = u"@@@@_s"_s;

// The logical words, replaced in this order outside quotes, ignoring case.
void replaceLogicalWords(QString &segment)
{
    if (!segment.contains(u"and"_s, Qt::CaseInsensitive) &&
        !segment.contains(u"or"_s, Qt::CaseInsensitive))
        return;
    static const std::pair<QString, QString> words[] = {
        {u")and "_s, u")&"_s}, {u")and( "_s, u")&("_s}, {u" and "_s, u"&"_s},
        {u")or "_s, u")|"_s},  {u")or("_s, u")|("_s},   {u" or "_s, u"|"_s},
    };
    for (const auto &[from, to] : words)
        segment.replace(from, to, Qt::CaseInsensitive);
}

// Replaces every quoted text by a numbered mark so that no scan looks inside it.
QString protectQuotes(const QString &text, QStringList &quotes)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'\'', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'\'', open + 1);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i) + QuoteMark + QString::number(quotes.size());
        quotes.append(text.mid(open, close - open + 1));
        i = close + 1;
    }
    return out;
}

void restoreQuotes(QString &line, const QStringList &quotes)
{
    if (quotes.isEmpty())
        return;
    for (qsizetype k = quotes.size() - 1; k >= 0; --k)
        line.replace(QuoteMark + QString::number(k), quotes.at(k));
}

// Names a text reads, with the data aliases applied.
QStringList namesIn(const QString &text)
{
    QStringList names;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (!(c.isLetter() || c == u'@' || c == u'_')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'@' ||
                                   text[i] == u'_' || text[i] == u'.'))
            ++i;
        names.append(canonicalName(text.mid(start, i - start)));
    }
    return names;
}

bool isOperatorToken(const QString &token)
{
    return token.size() <= 2 && !token.isEmpty() && isOperatorChar(token[0]) &&
           !(token.size() == 2 && token[0] == u'-');
}

// Operands and operators of a flat expression; a "-" right after an operator and
// the sign of a leading number literal stay with their operand.
QStringList tokenize(const QString &expr)
{
    QStringList tokens;
    auto operatorAt = [&](qsizetype i) {
        return isOperatorChar(expr[i]) && !isNumberSign(expr, i);
    };
    qsizetype i = 0;
    while (i < expr.size()) {
        const bool glue = expr[i] == u'-' && !tokens.isEmpty() && isOperatorToken(tokens.last());
        if (operatorAt(i) && !glue) {
            const bool twoChars =
                (expr[i] == u'<' || expr[i] == u'>') && i + 1 < expr.size() && expr[i + 1] == u'=';
            tokens.append(expr.mid(i, twoChars ? 2 : 1));
            i += twoChars ? 2 : 1;
            continue;
        }
        const qsizetype start = i++;
        while (i < expr.size() && !operatorAt(i))
            ++i;
        tokens.append(expr.mid(start, i - start));
    }
    return tokens;
}

// Odd length, operands and operators taking turns.
bool wellFormed(const QStringList &tokens)
{
    if (tokens.size() % 2 == 0)
        return false;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (isOperatorToken(tokens.at(k)) != (k % 2 == 1))
            return false;
    }
    return true;
}

} // namespace

QString FormulaCompiler::normalizeLine(const QString &line)
{
    QString out;
    out.reserve(line.size());
    bool quoted = false;
    QString segment;
    auto flush = [&] {
        replaceLogicalWords(segment);
        for (QChar c : std::as_const(segment)) {
            if (c == u' ' || c == u'\t')
                continue;
            out += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
        }
        segment.clear();
    };
    for (QChar c : line) {
        if (c == u'\'') {
            if (!quoted)
                flush();
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else {
            segment += c;
        }
    }
    flush();
    return out;
}

bool FormulaCompiler::translate(const QStringList &source, QStringList &program)
{
    m_error.clear();
    m_message.clear();
    m_out = &program;
    program.clear();
    m_targets.clear();
    m_taken.clear();
    for (qsizetype line = 0; line < source.size(); ++line) {
        const QString trimmed = TrimText(source.at(line));
        if (trimmed.isEmpty() || trimmed.startsWith(u'*') || trimmed.startsWith(u'#'))
            continue;
        QString text = normalizeLine(trimmed);
        if (text.endsWith(u';'))
            text.chop(1);
        for (const QString &s : fields(text, u';', MaxStatements)) {
            if (!statement(s, int(line)))
                return false;
        }
    }
    return true;
}

bool FormulaCompiler::statement(QString text, int line)
{
    const qsizetype firstLine = m_out->size();
    QStringList quotes;
    text = protectQuotes(text, quotes);
    const Target target = findTarget(text);
    const QString head = target.found() ? text.left(target.exprStart()) : QString();
    QString expr = target.found() ? text.mid(target.exprStart()) : text;
    if (expr.count(u'(') != expr.count(u')'))
        return fail(FormulaTexts::bracketsMismatch(line + 1));
    QString style;
    if (const qsizetype comma = styleComma(expr); comma >= 0) {
        style = expr.mid(comma);
        expr.truncate(comma);
    }
    if (!reduceBrackets(expr, target.found(), line) || !expression(head, expr, style, line))
        return false;
    for (qsizetype k = firstLine; k < m_out->size(); ++k)
        restoreQuotes((*m_out)[k], quotes);
    return true;
}

bool FormulaCompiler::reduceBrackets(QString &expr, bool hasTarget, int line)
{
    while (expr.contains(u')')) {
        const qsizetype close = expr.indexOf(u')');
        const qsizetype open = expr.lastIndexOf(u'(', close);
        if (open < 0)
            return fail(FormulaTexts::bracketsMismatch(line + 1));
        qsizetype nameStart = open;
        while (nameStart > 0 && expr[nameStart - 1] >= u'A' && expr[nameStart - 1] <= u'Z')
            --nameStart;
        const QString name = expr.mid(nameStart, open - nameStart);
        const QString prefix = expr.left(nameStart);
        const QString inner = expr.mid(open + 1, close - open - 1);
        const bool innerHasOperators = countOperators(inner) > 0;
        const bool whole = nameStart == 0 && close == expr.size() - 1;
        if (!innerHasOperators && whole)
            break;
        if (!name.isEmpty() && !m_functions.FindFunction(name).handler) {
            m_message = FormulaTexts::unsupportedFunction(line + 1, name);
            return fail(m_message);
        }
        QString call = name.isEmpty() ? inner : name + u'(' + inner + u')';
        if (!name.isEmpty() && innerHasOperators) {
            QStringList args = fields(inner, u',', MaxArguments);
            for (QString &arg : args) {
                if (countOperators(arg) == 0)
                    continue;
                arg = temporaryFor(arg, hasTarget || !prefix.isEmpty(), line);
                if (arg.isEmpty())
                    return false;
            }
            call = name + u'(' + args.join(u',') + u')';
        }
        if (whole) {
            expr = call;
            break;
        }
        const bool commaNext = close + 1 < expr.size() && expr[close + 1] == u',';
        const QString temp =
            temporaryFor(call, hasTarget || (!prefix.isEmpty() && !commaNext), line);
        if (temp.isEmpty())
            return false;
        expr = prefix + temp + expr.mid(close + 1);
    }
    return true;
}

bool FormulaCompiler::expression(const QString &target, const QString &expr, const QString &style,
                                 int line)
{
    if (countOperators(expr) < 2) {
        emit(target + expr + style);
        return true;
    }
    QStringList tokens = tokenize(expr);
    if (!wellFormed(tokens))
        return fail(FormulaTexts::operatorsMismatch(line + 1));
    if (tokens.size() > 3) {
        // Passes 1 and 2 take any operator of their set, left to right; pass 3 goes
        // through its list one operator at a time.
        if (!reduceTokens(tokens, {u"*"_s, u"/"_s}, line) ||
            !reduceTokens(tokens, {u"-"_s, u"+"_s}, line))
            return false;
        for (const QString &op : {u"*"_s, u"/"_s, u"+"_s, u"-"_s, u"^"_s, u"<"_s, u"<="_s, u">="_s,
                                  u">"_s, u"="_s, u"|"_s, u"&"_s}) {
            if (!reduceTokens(tokens, {op}, line))
                return false;
        }
    }
    emit(target + tokens.join(QString()) + style);
    return true;
}

bool FormulaCompiler::reduceTokens(QStringList &tokens, const QStringList &ops, int line)
{
    while (tokens.size() > 3) {
        qsizetype at = -1;
        for (qsizetype k = 1; k < tokens.size() && at < 0; k += 2) {
            if (ops.contains(tokens.at(k)))
                at = k;
        }
        if (at < 0)
            break;
        const QString temp = newTemporary(true, line);
        emit(temp + u":="_s + tokens.at(at - 1) + tokens.at(at) + tokens.at(at + 1));
        tokens.replace(at - 1, temp);
        tokens.remove(at, 2);
        if (tokens.size() % 2 == 0)
            return fail(FormulaTexts::operatorsMismatch(line + 1));
    }
    return true;
}

QString FormulaCompiler::temporaryFor(const QString &expr, bool atForm, int line)
{
    if (const QString existing = reusableTarget(expr); !existing.isEmpty())
        return existing;
    const QString temp = newTemporary(atForm, line);
    return expression(temp + u":="_s, expr, QString(), line) ? temp : QString();
}

QString FormulaCompiler::reusableTarget(const QString &expr) const
{
    const QStringList reads = namesIn(expr);
    for (qsizetype j = 0; j < m_out->size(); ++j) {
        const QString &candidate = m_out->at(j);
        const qsizetype assign = findOutside(candidate, u":=");
        if (assign < 0 || QStringView(candidate).mid(assign + 2) != expr)
            continue;
        const QString target = candidate.left(assign);
        const QString canonical = canonicalName(target);
        // The value must still be what the earlier line computed.
        bool stale = reads.contains(canonical) || assignedAfter(j, canonical);
        for (qsizetype k = 0; k < reads.size() && !stale; ++k)
            stale = assignedAfter(j, reads.at(k));
        if (!stale)
            return target;
    }
    return QString();
}

bool FormulaCompiler::assignedAfter(qsizetype lineIndex, const QString &name) const
{
    for (size_t k = size_t(lineIndex) + 1; k < m_targets.size(); ++k) {
        if (m_targets[k] == name)
            return true;
    }
    return false;
}

QString FormulaCompiler::newTemporary(bool atForm, int line)
{
    const QString form = atForm ? u"@_%1_%2"_s : u"L_%1_%2"_s;
    qsizetype number = m_out->size();
    QString name = form.arg(line).arg(number);
    while (m_taken.contains(name))
        name = form.arg(line).arg(++number);
    m_taken.insert(name);
    return name;
}

void FormulaCompiler::emit(const QString &line)
{
    m_out->append(line);
    const Target target = findTarget(line);
    const QString name = target.found() ? line.left(target.at) : QString();
    m_targets.push_back(canonicalName(name));
    m_taken.insert(name);
}

bool FormulaCompiler::fail(const QString &error)
{
    m_error = error;
    return false;
}
