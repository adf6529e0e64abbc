#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Command-line options of qvxcli's client commands: "--name value" pairs and the
// bare flags named at construction.
class CliArgs final
{
public:
    CliArgs(const QStringList &args, const QStringList &flags);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString command() const { return m_command; }

    bool has(const QString &name) const { return m_values.contains(name); }
    bool flag(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name, const QString &fallback = QString()) const;
    // A whole number; ok is false (and the result 0) for text that is not one.
    int integer(const QString &name, int fallback, bool *ok = nullptr) const;
    double real(const QString &name, double fallback, bool *ok = nullptr) const;

private:
    QString m_command;
    QHash<QString, QString> m_values;
    QString m_error;
};
