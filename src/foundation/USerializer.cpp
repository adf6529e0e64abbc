#include "foundation/USerializer.h"

#include "foundation/CheckedInt.h"
#include "foundation/IniFile.h"
#include "foundation/TextCodec.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr qsizetype InitialCapacity = 512;
}

TSerializer::TSerializer()
{
    m_buf.reserve(InitialCapacity);
}

template <typename T> void TSerializer::put(T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    m_buf.append(bytes, qsizetype(sizeof(T)));
}

template <typename T> bool TSerializer::take(T &value)
{
    if (m_inSize - m_pos < qsizetype(sizeof(T)))
        return fail(u"Stream read error"_s);
    value = qFromLittleEndian<T>(m_in + m_pos);
    m_pos += qsizetype(sizeof(T));
    return true;
}

bool TSerializer::fail(const QString &error)
{
    m_error = error;
    return false;
}

// A stated length is checked against the bytes left before anything is allocated.
bool TSerializer::takeLength(qint32 &length, qint64 unitSize)
{
    if (!take(length))
        return false;
    if (length <= 0) {
        length = 0;
        return true;
    }
    if (qint64(length) * unitSize > m_inSize)
        return fail(u"Stream read error: Invalid string length \"%1"_s.arg(length));
    if (qint64(length) * unitSize > m_inSize - m_pos)
        return fail(u"Stream read error"_s);
    return true;
}

void TSerializer::WriteObject(const PublishedObject &object)
{
    for (const TPropInfo &p : object.properties().wireOrder()) {
        switch (p.kind) {
        case PropKind::Byte:
        case PropKind::Word:
        case PropKind::Integer:
            WriteInteger(p, object);
            break;
        case PropKind::Int64:
            WriteInt64(p, object);
            break;
        case PropKind::Enum:
            WriteEnum(p, object);
            break;
        case PropKind::WideString:
            WriteWideString(p, object);
            break;
        case PropKind::String:
            WriteString(p, object);
            break;
        case PropKind::DateTime:
            WriteDateTime(p, object);
            break;
        case PropKind::Single:
        case PropKind::Double:
        case PropKind::Extended:
        case PropKind::Comp:
        case PropKind::Currency:
            WriteFloat(p, object);
            break;
        case PropKind::Other:
            break;
        }
    }
}

bool TSerializer::ReadObject(PublishedObject &object, const char *data, qsizetype length,
                             qsizetype &used)
{
    m_in = data;
    m_inSize = length;
    m_pos = 0;
    m_error.clear();
    bool ok = true;
    for (const TPropInfo &p : object.properties().wireOrder()) {
        switch (p.kind) {
        case PropKind::Byte:
        case PropKind::Word:
        case PropKind::Integer:
            ok = ReadInteger(p, object);
            break;
        case PropKind::Int64:
            ok = ReadInt64(p, object);
            break;
        case PropKind::Enum:
            ok = ReadEnum(p, object);
            break;
        case PropKind::WideString:
            ok = ReadWideString(p, object);
            break;
        case PropKind::String:
            ok = ReadString(p, object);
            break;
        case PropKind::DateTime:
            ok = ReadDateTime(p, object);
            break;
        case PropKind::Single:
        case PropKind::Double:
        case PropKind::Extended:
        case PropKind::Comp:
        case PropKind::Currency:
            ok = ReadFloat(p, object);
            break;
        case PropKind::Other:
            break;
        }
        if (!ok)
            break;
    }
    used = m_pos;
    m_in = nullptr;
    return ok;
}

void TSerializer::WriteInteger(const TPropInfo &p, const PublishedObject &o)
{
    const qint64 v = p.getOrd(o);
    if (p.kind == PropKind::Byte)
        m_buf.append(char(v & 0xFF));
    else if (p.kind == PropKind::Word)
        put<quint16>(quint16(v));
    else
        put<quint32>(quint32(v));
}

void TSerializer::WriteInt64(const TPropInfo &p, const PublishedObject &o)
{
    put<qint64>(p.getOrd(o));
}

void TSerializer::WriteEnum(const TPropInfo &p, const PublishedObject &o)
{
    put<quint32>(quint32(p.getOrd(o) & 0xFF));
}

void TSerializer::WriteWideString(const TPropInfo &p, const PublishedObject &o)
{
    const QString text = p.getText(o);
    put<qint32>(qint32(text.size()));
    for (const QChar c : text)
        put<quint16>(c.unicode());
}

void TSerializer::WriteString(const TPropInfo &p, const PublishedObject &o)
{
    const QByteArray bytes = toCp936(p.getText(o));
    put<qint32>(qint32(bytes.size()));
    m_buf.append(bytes);
}

void TSerializer::WriteDateTime(const TPropInfo &p, const PublishedObject &o)
{
    put<double>(p.getFloat(o));
}

void TSerializer::WriteFloat(const TPropInfo &p, const PublishedObject &o)
{
    const double v = p.getFloat(o);
    switch (p.kind) {
    case PropKind::Single:
        put<float>(float(v));
        break;
    case PropKind::Extended: {
        unsigned char ext[10];
        doubleToExtended(v, ext);
        m_buf.append(reinterpret_cast<const char *>(ext), 10);
        break;
    }
    case PropKind::Comp:
        put<qint64>(checkedInt<qint64>(std::round(v)));
        break;
    case PropKind::Currency:
        put<qint64>(checkedInt<qint64>(std::round(v * 10000)));
        break;
    default:
        put<double>(v);
        break;
    }
}

bool TSerializer::ReadInteger(const TPropInfo &p, PublishedObject &o)
{
    if (p.kind == PropKind::Byte) {
        quint8 v = 0;
        return take(v) && (p.setOrd(o, v), true);
    }
    if (p.kind == PropKind::Word) {
        quint16 v = 0;
        return take(v) && (p.setOrd(o, v), true);
    }
    qint32 v = 0;
    return take(v) && (p.setOrd(o, v), true);
}

bool TSerializer::ReadInt64(const TPropInfo &p, PublishedObject &o)
{
    qint64 v = 0;
    return take(v) && (p.setOrd(o, v), true);
}

bool TSerializer::ReadEnum(const TPropInfo &p, PublishedObject &o)
{
    quint32 v = 0;
    return take(v) && (p.setOrd(o, v & 0xFF), true);
}

bool TSerializer::ReadWideString(const TPropInfo &p, PublishedObject &o)
{
    qint32 n = 0;
    if (!takeLength(n, 2))
        return false;
    QString text(n, Qt::Uninitialized);
    for (qint32 i = 0; i < n; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(m_in + m_pos + 2 * i));
    m_pos += 2 * qsizetype(n);
    p.setText(o, text);
    return true;
}

bool TSerializer::ReadString(const TPropInfo &p, PublishedObject &o)
{
    qint32 n = 0;
    if (!takeLength(n, 1))
        return false;
    p.setText(o, fromCp936(QByteArrayView(m_in + m_pos, n)));
    m_pos += n;
    return true;
}

bool TSerializer::ReadDateTime(const TPropInfo &p, PublishedObject &o)
{
    double v = 0;
    return take(v) && (p.setFloat(o, v), true);
}

bool TSerializer::ReadFloat(const TPropInfo &p, PublishedObject &o)
{
    switch (p.kind) {
    case PropKind::Single: {
        float v = 0;
        return take(v) && (p.setFloat(o, v), true);
    }
    case PropKind::Extended: {
        if (m_inSize - m_pos < 10)
            return fail(u"Stream read error"_s);
        p.setFloat(o, extendedToDouble(reinterpret_cast<const unsigned char *>(m_in + m_pos)));
        m_pos += 10;
        return true;
    }
    case PropKind::Comp: {
        qint64 v = 0;
        return take(v) && (p.setFloat(o, double(v)), true);
    }
    case PropKind::Currency: {
        qint64 v = 0;
        return take(v) && (p.setFloat(o, double(v) / 10000), true);
    }
    default: {
        double v = 0;
        return take(v) && (p.setFloat(o, v), true);
    }
    }
}

void doubleToExtended(double value, unsigned char out[10])
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, 8);
    const quint16 sign = (bits >> 63) ? 0x8000 : 0;
    const int exp = int((bits >> 52) & 0x7FF);
    const quint64 frac = bits & ((quint64(1) << 52) - 1);
    quint64 mantissa = 0;
    int e = 0;
    if (exp == 0x7FF) {
        e = 0x7FFF;
        mantissa = (quint64(1) << 63) | (frac << 11) | (frac ? quint64(1) << 62 : 0);
    } else if (exp != 0) {
        e = exp - 1023 + 16383;
        mantissa = (quint64(1) << 63) | (frac << 11);
    } else if (frac != 0) {
        mantissa = frac << 11;
        e = -1022 + 16383;
        while (!(mantissa >> 63)) {
            mantissa <<= 1;
            --e;
        }
    }
    qToLittleEndian<quint64>(mantissa, out);
    qToLittleEndian<quint16>(quint16(sign | quint16(e)), out + 8);
}

double extendedToDouble(const unsigned char in[10])
{
    const quint64 mantissa = qFromLittleEndian<quint64>(in);
    const quint16 se = qFromLittleEndian<quint16>(in + 8);
    const bool negative = se & 0x8000;
    const int e = se & 0x7FFF;
    double v = 0;
    if (e == 0x7FFF)
        v = (mantissa << 1) ? std::numeric_limits<double>::quiet_NaN()
                            : std::numeric_limits<double>::infinity();
    else if (mantissa != 0)
        v = std::ldexp(double(mantissa), e - 16383 - 63);
    return negative ? -v : v;
}

bool TIniSerializer::ReadObject(const QString &fileName, PublishedObject &object,
                                const QString &section, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (fileName.isEmpty())
        return refuse(u"FileName is null"_s);
    if (section.isEmpty())
        return refuse(u"Section is null"_s);
    const auto &props = object.properties().declared();
    if (props.empty())
        return false;
    const IniFile ini(fileName);
    for (const TPropInfo &p : props) {
        const QString key = p.nameText();
        switch (p.valueClass()) {
        case PropValueClass::Ordinal:
            if (p.kind == PropKind::Enum)
                p.setOrd(object, ini.readBool(section, key, false) ? 1 : 0);
            else
                p.setOrd(object, ini.readInteger(section, key, 0));
            break;
        case PropValueClass::Float:
            p.setFloat(object, ini.readFloat(section, key, 0));
            break;
        case PropValueClass::Text:
            p.setText(object, ini.readString(section, key));
            break;
        case PropValueClass::None:
            break;
        }
    }
    return true;
}
