#include "foundation/IniFile.h"

#include "foundation/TextCodec.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

IniFile::IniFile(const QString &fileName, Encoding encoding)
    : m_fileName(fileName), m_encoding(encoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    const QByteArray bytes = file.readAll();
    parse(m_encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : fromCp936(bytes));
}

void IniFile::parse(const QString &text)
{
    Section *current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            current = &sectionForWrite(line.mid(1, close < 0 ? -1 : close - 1).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (current == nullptr || eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        const QString key = line.left(eq).trimmed();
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

bool IniFile::save()
{
    QString text;
    for (const Section &s : m_sections) {
        text += u"["_s + s.name + u"]\r\n"_s;
        for (const Entry &e : s.entries)
            text += e.key + u'=' + e.value + u"\r\n"_s;
        text += u"\r\n"_s;
    }
    QSaveFile file(m_fileName);
    const QByteArray bytes = m_encoding == Encoding::Utf8 ? text.toUtf8() : toCp936(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_exists = true;
    return true;
}
