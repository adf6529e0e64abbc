#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class FuncCall;
class TGS;

// A built-in function: computes one call of the running program.
using TFuncHandler = bool (*)(FuncCall &call);

struct TFuncSlot
{
    TFuncHandler handler = nullptr;
    TGS *engine = nullptr;
};

// Where the formula engine's user messages go (a message box in the terminal).
using FormulaMessageSink = std::function<void(const QString &text)>;

// The reserved words and built-in functions of the formula language, by lower-case
// name, in registration order.
class TFunclist final
{
public:
    static constexpr int SlotCount = 400;
    static constexpr int MaxNames = 396;

    void setMessageSink(FormulaMessageSink sink) { m_sink = std::move(sink); }

    // A name already present is refused with a message; names beyond MaxNames are
    // ignored silently. A null handler registers a reserved word.
    void RegisterFunction(const QString &name, const QString &help, TFuncHandler handler,
                          TGS *engine);
    // The handler of name; empty for reserved words, unknown and empty names.
    TFuncSlot FindFunction(const QString &name) const;
    // Replaces list's contents with the registered names (when list is given).
    void GetNames(QStringList *list) const;
    int Count() const { return int(m_names.size()); }

private:
    QStringList m_names;
    QStringList m_help;
    std::array<TFuncSlot, SlotCount> m_slots{};
    QHash<QString, int> m_index;
    FormulaMessageSink m_sink;
};
