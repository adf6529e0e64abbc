#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file held in memory: sections in brackets, key=value lines, ";" comments.
// Section and key names compare without case; keys keep their file order. Read
// from 8-bit text in code page 936 unless told otherwise. Writes take effect on
// save(), which replaces the file atomically. Whatever was written reads back
// the same: text the plain form cannot hold (line breaks, NUL, characters outside
// code page 936, spaces at a value's ends) makes save() write UTF-8 with a marker
// line and escapes, which reading recognises.
class IniFile final
{
public:
    enum class Encoding
    {
        Cp936,
        Utf8
    };

    explicit IniFile(const QString &fileName, Encoding encoding = Encoding::Cp936);

    bool exists() const { return m_exists; }
    QString fileName() const { return m_fileName; }

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // Text that is not a whole number reads as the default.
    qint64 readInteger(const QString &section, const QString &key, qint64 defaultValue) const;
    double readFloat(const QString &section, const QString &key, double defaultValue) const;
    // Integer text, non-zero = true.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    QStringList sectionKeys(const QString &section) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint64 value);
    void eraseSection(const QString &section);

    // Returns false and sets errorString() when the file cannot be written.
    bool save();
    QString errorString() const { return m_error; }

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    // Names are indexed case-folded, so reading a file is linear in its lines.
    struct Section
    {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> keyIndex;
    };

    void parse(const QString &text, bool escapedForm);
    bool plainFormHolds() const;
    const Section *findSection(const QString &name) const;
    Section &sectionForWrite(const QString &name);
    const Entry *findEntry(const QString &section, const QString &key) const;
    static Entry *findEntry(Section &section, const QString &key);
    static void addEntry(Section &section, const QString &key, const QString &value);

    QString m_fileName;
    Encoding m_encoding;
    bool m_exists = false;
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;
    QString m_error;
};
