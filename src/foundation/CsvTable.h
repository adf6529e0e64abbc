#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A comma-separated file of numbers with a header line, as bar files are written:
// column names trimmed and lower-cased, blank lines left out.
struct CsvTable
{
    struct Row
    {
        qsizetype line; // in the file, from 1, for messages
        QStringList cells;
    };

    QStringList header;
    QList<Row> rows;

    // The trimmed text of the named column in a row; empty when either lacks it.
    QString cell(const Row &row, const QString &column) const;
    // False with "cannot read FILE: REASON" when the file cannot be read.
    bool read(const QString &path, QString &error);
};
