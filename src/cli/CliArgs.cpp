#include "cli/CliArgs.h"

#include <cmath>

using namespace Qt::StringLiterals;

CliArgs::CliArgs(const QStringList &args, const Spec &options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"-h"_s) {
            m_values.insert(u"help"_s, QString());
            continue;
        }
        if (!arg.startsWith(u"--"_s)) {
            if (m_words.size() >= options.words) {
                m_error = u"unexpected argument %1"_s.arg(arg);
                return;
            }
            m_words.append(arg);
            continue;
        }
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
        if (name == u"help"_s || options.flags.contains(name)) {
            if (equals >= 0) {
                m_error = u"--%1 takes no value"_s.arg(name);
                return;
            }
            m_values.insert(name, QString());
        } else if (!options.values.contains(name)) {
            m_error = u"unknown option --%1"_s.arg(name);
            return;
        } else if (equals >= 0 || i + 1 < args.size()) {
            const QString value = equals >= 0 ? arg.mid(equals + 1) : args[++i];
            m_values.insert(name, value);
            m_repeated[name].append(value);
        } else {
            m_error = u"--%1 needs a value"_s.arg(name);
            return;
        }
    }
}

QString CliArgs::value(const QString &name, const QString &fallback) const
{
    return m_values.value(name, fallback);
}

bool CliArgs::integer(const QString &name, int min, int max, int &value, QString &error) const
{
    if (!has(name))
        return true;
    bool parsed = false;
    const qlonglong v = this->value(name).trimmed().toLongLong(&parsed);
    if (!parsed || v < min || v > max) {
        error = u"--%1 takes a whole number from %2 to %3, not \"%4\""_s.arg(name)
                    .arg(min)
                    .arg(max)
                    .arg(this->value(name));
        return false;
    }
    value = int(v);
    return true;
}

bool CliArgs::price(const QString &name, double &value, QString &error) const
{
    if (!has(name))
        return true;
    bool parsed = false;
    const double v = this->value(name).trimmed().toDouble(&parsed);
    if (!parsed || !std::isfinite(v) || v <= 0 || v >= MaxPrice) {
        error = u"--%1 takes a price above 0, not \"%2\""_s.arg(name, this->value(name));
        return false;
    }
    value = v;
    return true;
}
