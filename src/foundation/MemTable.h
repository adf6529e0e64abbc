#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QVariant>

// A small in-memory table with typed columns: what record lists fill for the
// reports. Rows can be appended only while the table is open.
class MemTable final
{
public:
    enum class FieldType
    {
        Integer,
        Boolean,
        Float,
        DateTime,
        String
    };
    struct Field
    {
        QString name;
        FieldType type = FieldType::String;
        bool readOnly = false;
    };

    void addField(const QString &name, FieldType type, bool readOnly = false);
    qsizetype fieldCount() const { return m_fields.size(); }
    const Field &field(qsizetype index) const { return m_fields.at(index); }
    // Index of the field of that name (ignoring case), -1 when there is none.
    qsizetype fieldIndex(QAnyStringView name) const;

    void open() { m_open = true; }
    void close() { m_open = false; }
    bool isOpen() const { return m_open; }

    qsizetype rowCount() const { return m_rows.size(); }
    // Appends an empty row and returns its index, or -1 when the table is closed.
    qsizetype appendRow();
    QVariant value(qsizetype row, qsizetype column) const { return m_rows.at(row).at(column); }
    QVariant value(qsizetype row, QAnyStringView fieldName) const;
    // Stores value converted to the column's type.
    void setValue(qsizetype row, qsizetype column, const QVariant &value);

private:
    QList<Field> m_fields;
    QList<QList<QVariant>> m_rows;
    bool m_open = false;
};
