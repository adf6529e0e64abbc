#include "foundation/MemTable.h"

void MemTable::addField(const QString &name, FieldType type, bool readOnly)
{
    m_fields.append({name, type, readOnly});
    for (QList<QVariant> &row : m_rows)
        row.append(QVariant());
}

qsizetype MemTable::fieldIndex(QAnyStringView name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (QAnyStringView::compare(name, m_fields[i].name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype MemTable::appendRow()
{
    if (!m_open)
        return -1;
    m_rows.append(QList<QVariant>(m_fields.size()));
    return m_rows.size() - 1;
}

QVariant MemTable::value(qsizetype row, QAnyStringView fieldName) const
{
    const qsizetype column = fieldIndex(fieldName);
    return column < 0 ? QVariant() : value(row, column);
}

void MemTable::setValue(qsizetype row, qsizetype column, const QVariant &value)
{
    QVariant stored;
    switch (m_fields.at(column).type) {
    case FieldType::Integer:
        stored = value.toLongLong();
        break;
    case FieldType::Boolean:
        stored = value.toBool();
        break;
    case FieldType::Float:
    case FieldType::DateTime:
        stored = value.toDouble();
        break;
    case FieldType::String:
        stored = value.toString();
        break;
    }
    m_rows[row][column] = stored;
}
