#include "formula/TFunclist.h"

#include "formula/FormulaTexts.h"

void TFunclist::RegisterFunction(const QString &name, const QString &help, TFuncHandler handler,
                                 TGS *engine)
{
    const QString key = name.toLower();
    if (m_index.contains(key)) {
        if (m_sink)
            m_sink(FormulaTexts::functionExists(name));
        return;
    }
    if (m_names.size() >= MaxNames)
        return;
    m_index.insert(key, int(m_names.size()));
    m_slots[size_t(m_names.size())] = {handler, engine};
    m_names.append(key);
    m_help.append(help);
}

TFuncSlot TFunclist::FindFunction(const QString &name) const
{
    if (name.isEmpty())
        return {};
    const auto it = m_index.constFind(name.toLower());
    return it == m_index.constEnd() ? TFuncSlot{} : m_slots[size_t(*it)];
}

void TFunclist::GetNames(QStringList *list) const
{
    if (list)
        *list = m_names;
}
