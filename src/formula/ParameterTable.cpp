#include "formula/ParameterTable.h"

#include "formula/FormulaSyntax.h"

int ParameterTable::ensure(const QString &name)
{
    if (const int existing = slot(name); existing >= 0)
        return existing;
    m_slots.push_back({name, QString(), 0, false, false});
    m_index.insert(name, int(m_slots.size() - 1));
    return int(m_slots.size() - 1);
}

void ParameterTable::beginRun()
{
    for (Slot &s : m_slots)
        s.set = false;
    m_order.clear();
}

void ParameterTable::clear()
{
    m_slots.clear();
    m_order.clear();
    m_index.clear();
}

template <class View> void ParameterTable::store(int slot, View text)
{
    Slot &s = m_slots[size_t(slot)];
    if (s.set)
        return;
    // Reuses the text's storage from the previous run.
    s.text.resize(0);
    s.text.append(text);
    s.numeric = FormulaSyntax::parseNumber(s.text, s.value);
    s.set = true;
    m_order.push_back(slot);
}

void ParameterTable::set(int slot, QStringView text)
{
    store(slot, text);
}

void ParameterTable::set(int slot, QLatin1StringView text)
{
    store(slot, text);
}

bool ParameterTable::number(int slot, double &value) const
{
    const Slot &s = m_slots[size_t(slot)];
    if (!s.set || !s.numeric)
        return false;
    value = s.value;
    return true;
}

bool ParameterTable::value(const QString &name, QString &text) const
{
    const int at = slot(name.toLower());
    if (at < 0 || !m_slots[size_t(at)].set)
        return false;
    text = m_slots[size_t(at)].text;
    return true;
}

QStringList ParameterTable::lines() const
{
    QStringList out;
    for (int at : m_order)
        out.append(m_slots[size_t(at)].name + u'=' + m_slots[size_t(at)].text);
    return out;
}
