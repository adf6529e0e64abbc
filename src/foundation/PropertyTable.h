#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <type_traits>
#include <vector>

class PublishedObject;

// How a published property is encoded; the record format fixes one encoding per kind.
enum class PropKind
{
    Byte,       // 1 byte, low byte of the ordinal
    Word,       // 2 bytes
    Integer,    // 4 bytes
    Int64,      // 8 bytes
    Enum,       // 4 bytes: the ordinal's low byte, three zero bytes (Booleans too)
    Single,     // 4-byte IEEE
    Double,     // 8-byte IEEE
    Extended,   // 10-byte 80-bit extended
    Comp,       // 8-byte integer, value rounded
    Currency,   // 8-byte integer, value x 10000 rounded
    DateTime,   // 8-byte IEEE, days since 1899-12-30
    String,     // 32-bit length, code page 936 bytes
    WideString, // 32-bit length in UTF-16 units, UTF-16LE bytes
    Other,      // owned objects and the like: not encoded
};

// How a value is held and copied: ordinals, floating numbers or text.
enum class PropValueClass
{
    Ordinal,
    Float,
    Text,
    None
};

PropValueClass valueClassOf(PropKind kind);

// One published property: name, kind and the accessors of its value.
struct TPropInfo
{
    const char *name = nullptr; // Latin-1
    PropKind kind = PropKind::Other;
    qint64 (*getOrd)(const PublishedObject &) = nullptr;
    void (*setOrd)(PublishedObject &, qint64) = nullptr;
    double (*getFloat)(const PublishedObject &) = nullptr;
    void (*setFloat)(PublishedObject &, double) = nullptr;
    QString (*getText)(const PublishedObject &) = nullptr;
    void (*setText)(PublishedObject &, const QString &) = nullptr;

    PropValueClass valueClass() const { return valueClassOf(kind); }
    QString nameText() const { return QString::fromLatin1(name); }
};

// The published properties of one record class, own and inherited, built once per
// class. wireOrder() is ascending by name under the masked byte comparison (each
// byte AND 0xDF, unsigned, a prefix first); declared() keeps declaration order.
class PropertyTable final
{
public:
    PropertyTable(std::initializer_list<TPropInfo> own, const PropertyTable *base = nullptr);

    const std::vector<TPropInfo> &wireOrder() const { return m_wire; }
    const std::vector<TPropInfo> &declared() const { return m_declared; }
    // Case-insensitive lookup by name; nullptr when there is none.
    const TPropInfo *find(QStringView name) const;

    // The masked name comparison that fixes the wire order.
    static bool maskedLess(const char *a, const char *b);

private:
    std::vector<TPropInfo> m_declared;
    std::vector<TPropInfo> m_wire;
};

// Anything with a table of published properties: records, the client configuration.
class PublishedObject
{
public:
    virtual ~PublishedObject() = default;
    virtual const PropertyTable &properties() const = 0;

protected:
    PublishedObject() = default;
    PublishedObject(const PublishedObject &) = default;
    PublishedObject &operator=(const PublishedObject &) = default;
};

// Copies every published property of source into target by name (ignoring case),
// except those named in except. Ordinals, floating numbers and texts convert into
// the target's class. Stops with false and the text "Property %s does not exist"
// when the target lacks one.
bool assignProperties(const PublishedObject &source, PublishedObject &target,
                      const QStringList &except = {}, QString *error = nullptr);

namespace propdetail {

template <auto Member> struct MemberOf;
template <class C, class T, T C::*M> struct MemberOf<M>
{
    using Class = C;
    using Type = T;
};

template <class T> constexpr PropKind defaultKind()
{
    if constexpr (std::is_same_v<T, QString>)
        return PropKind::String;
    else if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T>)
        return PropKind::Enum;
    else if constexpr (std::is_same_v<T, float>)
        return PropKind::Single;
    else if constexpr (std::is_floating_point_v<T>)
        return PropKind::Double;
    else if constexpr (sizeof(T) == 1)
        return PropKind::Byte;
    else if constexpr (sizeof(T) == 2)
        return PropKind::Word;
    else if constexpr (sizeof(T) == 4)
        return PropKind::Integer;
    else
        return PropKind::Int64;
}

} // namespace propdetail

// A property stored in a data member. The kind follows the member's type unless
// given (DateTime, Currency, Comp or Extended for a double; WideString for a QString).
template <auto Member>
TPropInfo publishedField(
    const char *name,
    PropKind kind = propdetail::defaultKind<typename propdetail::MemberOf<Member>::Type>())
{
    using C = typename propdetail::MemberOf<Member>::Class;
    using T = typename propdetail::MemberOf<Member>::Type;
    TPropInfo p;
    p.name = name;
    p.kind = kind;
    if constexpr (std::is_same_v<T, QString>) {
        p.getText = [](const PublishedObject &o) { return static_cast<const C &>(o).*Member; };
        p.setText = [](PublishedObject &o, const QString &v) { static_cast<C &>(o).*Member = v; };
    } else if constexpr (std::is_floating_point_v<T>) {
        p.getFloat = [](const PublishedObject &o) {
            return double(static_cast<const C &>(o).*Member);
        };
        p.setFloat = [](PublishedObject &o, double v) { static_cast<C &>(o).*Member = T(v); };
    } else if constexpr (std::is_same_v<T, bool>) {
        p.getOrd = [](const PublishedObject &o) {
            return qint64(static_cast<const C &>(o).*Member ? 1 : 0);
        };
        p.setOrd = [](PublishedObject &o, qint64 v) { static_cast<C &>(o).*Member = v != 0; };
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "unsupported property type");
        p.getOrd = [](const PublishedObject &o) {
            return qint64(static_cast<const C &>(o).*Member);
        };
        p.setOrd = [](PublishedObject &o, qint64 v) { static_cast<C &>(o).*Member = T(v); };
    }
    return p;
}

// A published property that is not encoded (an owned object, say); listed for
// copying and the formats that name it.
TPropInfo publishedObject(const char *name);

// Declares the field named Name of class Class as a published property.
#define QVX_FIELD(Class, Name, ...) publishedField<&Class::Name>(#Name __VA_OPT__(, ) __VA_ARGS__)
