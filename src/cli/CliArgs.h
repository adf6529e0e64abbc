#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Command-line options of a qvxcli command: "--name value" or "--name=value" pairs,
// the bare flags, and the words: the command and, for a command that takes
// them, further words (up to Spec::words in all). An option that is neither
// an allowed value nor an allowed flag is refused ("unknown option --x"), so a
// misspelt "--stoploss" never turns into an order without its stop. "-h" is
// "--help".
class CliArgs final
{
public:
    struct Spec
    {
        QStringList values; // options that take a value
        QStringList flags;  // options that stand alone
        int words = 1;      // the command and the words after it
    };

    CliArgs(const QStringList &args, const Spec &options);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString command() const { return m_words.value(0); }
    // The word at index (0 is the command); empty when there is none.
    QString word(int index) const { return m_words.value(index); }
    bool help() const { return flag(QStringLiteral("help")); }

    bool has(const QString &name) const { return m_values.contains(name); }
    bool flag(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name, const QString &fallback = QString()) const;
    // Every value of a repeated option, in order (value() is the last).
    QStringList values(const QString &name) const { return m_repeated.value(name); }

    // Strict readers: when the option is given, value takes it only if it is a
    // whole number in [min, max] (a finite price above 0 and below MaxPrice);
    // otherwise false with a one-line error naming the option. Absent options
    // leave value as it is and are fine.
    bool integer(const QString &name, int min, int max, int &value, QString &error) const;
    bool price(const QString &name, double &value, QString &error) const;

    static constexpr double MaxPrice = 1e9;

private:
    QStringList m_words;
    QHash<QString, QString> m_values;
    QHash<QString, QStringList> m_repeated;
    QString m_error;
};
