#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Lexical rules of the formula language shared by the compiler and the run form.
// Every scan treats text between single quotes as opaque.
namespace FormulaSyntax {

// "&*+-/<=>^|"; characters from 128 up are never operators.
bool isOperatorChar(QChar c);

// text in lower case outside quotes: names ignore case, a quoted text (DRAWTEXT's)
// stays as written.
QString lowerOutsideQuotes(QStringView text);
// Index of the first occurrence of what outside quotes at or after from; -1 if none.
qsizetype findOutside(QStringView text, QStringView what, qsizetype from = 0);
// Index of the last c outside quotes; -1 if none.
qsizetype findLastOutside(QStringView text, QChar c);
// Fields of text separated by sep outside quotes, at most maxFields, stopping before
// the first empty field.
QStringList fields(QStringView text, QChar sep, int maxFields);

// Length of the number literal at pos: digits with an optional fraction and an
// optional exponent ("1.5", ".5", "2E-5"), with a leading "-" when allowSign; 0 when
// none starts there.
qsizetype numberLength(QStringView text, qsizetype pos, bool allowSign);
// The whole text is one number literal (an optional leading "-").
bool parseNumber(QStringView text, double &value);

// The "-" or "+" at pos belongs to a number literal (a sign before a literal at the
// start, or an exponent sign), not to an operator.
bool isNumberSign(QStringView text, qsizetype pos);
// Binary operators of expression text, a "<=" or ">=" counting once; signs of number
// literals and a "-" right after "(" or "," are not counted.
int countOperators(QStringView text);

// Where a statement's target ends.
struct Target
{
    qsizetype at = -1;   // index of the separator, -1 without target
    qsizetype size = 0;  // 2 for ":=", else 1
    bool output = false; // ":" alone

    bool found() const { return at >= 0; }
    qsizetype exprStart() const { return at + size; }
};
// The first ":=", else the first ":", else the first "=" not after "<" or ">"; a "="
// counts only when a "(" follows it later.
Target findTarget(QStringView statement);

// Index of the comma that starts the style: the left-most comma after the last ")";
// -1 when there is none.
qsizetype styleComma(QStringView expression);

// The name with the data aliases applied (h, l, o, c, v), lower case.
QString canonicalName(const QString &name);

} // namespace FormulaSyntax
