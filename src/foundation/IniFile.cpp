#include "foundation/IniFile.h"

#include "foundation/TextCodec.h"
#include "foundation/ToolsText.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// A file whose text the plain form cannot hold (a line break, a NUL, spaces or
// quotes at a value's ends, '=' in a key, or for code page 936 a character it
// lacks) is written as UTF-8 after this marker, every key and value escaped.
const QByteArray EscapedMarker = "\xEF\xBB\xBF; qvx-ini utf-8 escaped\r\n";

bool plainHolds(const QString &text, bool isKey, bool cp936)
{
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\0' || (isKey && c == u'='))
            return false;
    }
    if (text != text.trimmed() || (isKey && (text.startsWith(u'[') || text.startsWith(u';'))))
        return false;
    if (!isKey && text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front())
        return false;
    return !cp936 || fromCp936(toCp936(text)) == text;
}

constexpr std::initializer_list<BackslashCode> ValueCodes = {
    {u'\\', u'\\'}, {u'\r', u'r'}, {u'\n', u'n'}, {u'\0', u'0'},
    {u'=', u'e'},   {u'[', u'b'},  {u']', u'c'},  {u';', u's'}};
// Names are trimmed when read, so the escaped form escapes their spaces too.
constexpr std::initializer_list<BackslashCode> NameCodes = {
    {u'\\', u'\\'}, {u'\r', u'r'}, {u'\n', u'n'}, {u'\0', u'0'}, {u'=', u'e'},
    {u'[', u'b'},   {u']', u'c'},  {u';', u's'},  {u' ', u'_'}};

QString escaped(const QString &text, bool isName = false)
{
    return EscapeText(text, isName ? NameCodes : ValueCodes);
}

QString unescaped(QStringView text)
{
    return UnescapeText(text, NameCodes);
}

} // namespace

IniFile::IniFile(const QString &fileName, Encoding encoding)
    : m_fileName(fileName), m_encoding(encoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith(EscapedMarker))
        parse(QString::fromUtf8(bytes.mid(EscapedMarker.size())), true);
    else
        parse(m_encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : fromCp936(bytes), false);
}

void IniFile::parse(const QString &text, bool escapedForm)
{
    Section *current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            current = &sectionForWrite(escapedForm ? unescaped(name) : name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (current == nullptr || eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        QString key = line.left(eq).trimmed();
        if (escapedForm) {
            key = unescaped(key);
            value = unescaped(value);
        }
        if (!findEntry(*current, key))
            addEntry(*current, key, value);
    }
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(name.toCaseFolded());
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections.at(*it);
}

IniFile::Section &IniFile::sectionForWrite(const QString &name)
{
    const QString folded = name.toCaseFolded();
    const auto it = m_sectionIndex.constFind(folded);
    if (it != m_sectionIndex.constEnd())
        return m_sections[*it];
    m_sectionIndex.insert(folded, m_sections.size());
    m_sections.append({name, {}, {}});
    return m_sections.back();
}

IniFile::Entry *IniFile::findEntry(Section &section, const QString &key)
{
    const auto it = section.keyIndex.constFind(key.toCaseFolded());
    return it == section.keyIndex.constEnd() ? nullptr : &section.entries[*it];
}

void IniFile::addEntry(Section &section, const QString &key, const QString &value)
{
    section.keyIndex.insert(key.toCaseFolded(), section.entries.size());
    section.entries.append({key, value});
}

const IniFile::Entry *IniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keyIndex.constFind(key.toCaseFolded());
    return it == s->keyIndex.constEnd() ? nullptr : &s->entries.at(*it);
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : defaultValue;
}

qint64 IniFile::readInteger(const QString &section, const QString &key, qint64 defaultValue) const
{
    bool ok = false;
    const qint64 v = readString(section, key).toLongLong(&ok);
    return ok ? v : defaultValue;
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    bool ok = false;
    const double v = readString(section, key).toDouble(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::sectionKeys(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            keys << e.key;
    return keys;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionForWrite(section);
    if (Entry *e = findEntry(s, key))
        e->value = value;
    else
        addEntry(s, key, value);
}

void IniFile::writeInteger(const QString &section, const QString &key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const QString &section)
{
    const QString folded = section.toCaseFolded();
    const auto it = m_sectionIndex.constFind(folded);
    if (it == m_sectionIndex.constEnd())
        return;
    m_sections.removeAt(*it);
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(m_sections.at(i).name.toCaseFolded(), i);
}

bool IniFile::plainFormHolds() const
{
    const bool cp936 = m_encoding == Encoding::Cp936;
    for (const Section &s : m_sections) {
        if (!plainHolds(s.name, true, cp936) || s.name.contains(u']'))
            return false;
        for (const Entry &e : s.entries) {
            if (!plainHolds(e.key, true, cp936) || !plainHolds(e.value, false, cp936))
                return false;
        }
    }
    return true;
}

bool IniFile::save()
{
    const bool plain = plainFormHolds();
    QString text;
    for (const Section &s : m_sections) {
        text += u"["_s + (plain ? s.name : escaped(s.name, true)) + u"]\r\n"_s;
        for (const Entry &e : s.entries) {
            if (plain)
                text += e.key + u'=' + e.value + u"\r\n"_s;
            else
                text += escaped(e.key, true) + u"=\""_s + escaped(e.value) + u"\"\r\n"_s;
        }
        text += u"\r\n"_s;
    }
    QSaveFile file(m_fileName);
    const QByteArray bytes = !plain                         ? EscapedMarker + text.toUtf8()
                             : m_encoding == Encoding::Utf8 ? text.toUtf8()
                                                            : toCp936(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_exists = true;
    return true;
}
