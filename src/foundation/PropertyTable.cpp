#include "foundation/PropertyTable.h"

#include "foundation/CheckedInt.h"

#include <algorithm>

using namespace Qt::StringLiterals;

PropValueClass valueClassOf(PropKind kind)
{
    switch (kind) {
    case PropKind::Byte:
    case PropKind::Word:
    case PropKind::Integer:
    case PropKind::Int64:
    case PropKind::Enum:
        return PropValueClass::Ordinal;
    case PropKind::Single:
    case PropKind::Double:
    case PropKind::Extended:
    case PropKind::Comp:
    case PropKind::Currency:
    case PropKind::DateTime:
        return PropValueClass::Float;
    case PropKind::String:
    case PropKind::WideString:
        return PropValueClass::Text;
    case PropKind::Other:
        break;
    }
    return PropValueClass::None;
}

bool PropertyTable::maskedLess(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a) & 0xDF;
        const auto y = static_cast<unsigned char>(*b) & 0xDF;
        if (x != y)
            return x < y;
    }
    return *a == 0 && *b != 0;
}

PropertyTable::PropertyTable(std::initializer_list<TPropInfo> own, const PropertyTable *base)
{
    if (base)
        m_declared = base->m_declared;
    m_declared.insert(m_declared.end(), own.begin(), own.end());
    m_wire = m_declared;
    std::stable_sort(m_wire.begin(), m_wire.end(), [](const TPropInfo &a, const TPropInfo &b) {
        return maskedLess(a.name, b.name);
    });
}

const TPropInfo *PropertyTable::find(QStringView name) const
{
    for (const TPropInfo &p : m_declared)
        if (name.compare(QLatin1StringView(p.name), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TPropInfo publishedObject(const char *name)
{
    TPropInfo p;
    p.name = name;
    p.kind = PropKind::Other;
    return p;
}

namespace {

void copyValue(const TPropInfo &from, const PublishedObject &source, const TPropInfo &to,
               PublishedObject &target)
{
    const PropValueClass src = from.valueClass();
    switch (to.valueClass()) {
    case PropValueClass::Ordinal:
        if (src == PropValueClass::Ordinal)
            to.setOrd(target, from.getOrd(source));
        else if (src == PropValueClass::Float)
            to.setOrd(target, checkedInt<qint64>(from.getFloat(source)));
        else
            to.setOrd(target, from.getText(source).trimmed().toLongLong());
        break;
    case PropValueClass::Float:
        if (src == PropValueClass::Float)
            to.setFloat(target, from.getFloat(source));
        else if (src == PropValueClass::Ordinal)
            to.setFloat(target, double(from.getOrd(source)));
        else
            to.setFloat(target, from.getText(source).trimmed().toDouble());
        break;
    case PropValueClass::Text:
        if (src == PropValueClass::Text)
            to.setText(target, from.getText(source));
        else if (src == PropValueClass::Ordinal)
            to.setText(target, QString::number(from.getOrd(source)));
        else
            to.setText(target, QString::number(from.getFloat(source), 'g', 17));
        break;
    case PropValueClass::None:
        break;
    }
}

} // namespace

bool assignProperties(const PublishedObject &source, PublishedObject &target,
                      const QStringList &except, QString *error)
{
    const PropertyTable &targetTable = target.properties();
    for (const TPropInfo &from : source.properties().declared()) {
        if (from.valueClass() == PropValueClass::None)
            continue;
        const QString name = from.nameText();
        if (except.contains(name, Qt::CaseInsensitive))
            continue;
        const TPropInfo *to = targetTable.find(name);
        if (!to) {
            if (error)
                *error = u"Property %1 does not exist"_s.arg(name);
            return false;
        }
        copyValue(from, source, *to, target);
    }
    return true;
}
