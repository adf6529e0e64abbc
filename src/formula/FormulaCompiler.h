#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class TFunclist;

// Translates formula source lines into the translated program: one operation per
// line, temporaries for nested calls and operators, "*" "/" before "+" "-" before
// "^", the comparisons, "|" and last "&".
class FormulaCompiler final
{
public:
    explicit FormulaCompiler(const TFunclist &functions) : m_functions(functions) {}

    // False with errorText() (and, for an unsupported function, message()) at the
    // first statement that cannot be translated.
    bool translate(const QStringList &source, QStringList &program);

    QString errorText() const { return m_error; }
    // A text the engine shows the user, empty when there is none.
    QString message() const { return m_message; }

    // The source line as the compiler reads it: "and"/"or" written as "&"/"|",
    // blanks dropped and letters upper-cased outside quotes.
    static QString normalizeLine(const QString &line);

private:
    bool statement(QString text, int line);
    bool reduceBrackets(QString &expr, bool hasTarget, int line);
    bool expression(const QString &target, const QString &expr, const QString &style, int line);
    bool reduceTokens(QStringList &tokens, const QStringList &ops, int line);
    // An earlier line's target that holds expr's value, else a new translated one;
    // empty when translating it failed.
    QString temporaryFor(const QString &expr, bool atForm, int line);
    QString reusableTarget(const QString &expr) const;
    QString newTemporary(bool atForm, int line);
    bool assignedAfter(qsizetype lineIndex, const QString &name) const;
    void emit(const QString &line);
    bool fail(const QString &error);

    const TFunclist &m_functions;
    QStringList *m_out = nullptr;
    std::vector<QString> m_targets; // canonical target of each emitted line, or empty
    QSet<QString> m_taken;
    QString m_error;
    QString m_message;
};
