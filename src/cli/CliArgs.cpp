#include "cli/CliArgs.h"

using namespace Qt::StringLiterals;

CliArgs::CliArgs(const QStringList &args, const QStringList &flags)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(u"--"_s)) {
            if (!m_command.isEmpty()) {
                m_error = u"unexpected argument %1"_s.arg(arg);
                return;
            }
            m_command = arg;
            continue;
        }
        const QString name = arg.mid(2);
        if (flags.contains(name)) {
            m_values.insert(name, QString());
        } else if (i + 1 < args.size()) {
            m_values.insert(name, args[++i]);
        } else {
            m_error = u"%1 needs a value"_s.arg(arg);
            return;
        }
    }
}

QString CliArgs::value(const QString &name, const QString &fallback) const
{
    return m_values.value(name, fallback);
}

int CliArgs::integer(const QString &name, int fallback, bool *ok) const
{
    if (ok)
        *ok = true;
    if (!has(name))
        return fallback;
    bool parsed = false;
    const int v = value(name).toInt(&parsed);
    if (ok)
        *ok = parsed;
    return parsed ? v : 0;
}

double CliArgs::real(const QString &name, double fallback, bool *ok) const
{
    if (ok)
        *ok = true;
    if (!has(name))
        return fallback;
    bool parsed = false;
    const double v = value(name).toDouble(&parsed);
    if (ok)
        *ok = parsed;
    return parsed ? v : 0;
}
