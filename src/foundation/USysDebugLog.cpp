#include "foundation/USysDebugLog.h"

#include "foundation/TextCodec.h"
#include "foundation/Platform.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {

QMutex overrideLock;
QString overrideName;

} // namespace

QString DebugLogFileName()
{
    {
        QMutexLocker locker(&overrideLock);
        if (!overrideName.isEmpty())
            return overrideName;
    }
    QString exe = ExeFileName();
    const qsizetype slash = exe.lastIndexOf(u'/');
    const qsizetype dot = exe.lastIndexOf(u'.');
    if (dot > slash)
        exe.truncate(dot);
    return exe + u".log"_s;
}

void SetDebugLogFileName(const QString &fileName)
{
    QMutexLocker locker(&overrideLock);
    overrideName = fileName;
}

void DebugLog(const QString &text)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                         locale.toString(now.time(), QLocale::LongFormat) + u';' + text + u"\r\n"_s;
    QFile file(DebugLogFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write per line, so concurrent writers never split a line.
    file.write(toCp936(line));
}

namespace debuglog_detail {

QString toText(const QString &v)
{
    return v;
}
QString toText(const char *v)
{
    return QString::fromUtf8(v);
}
QString toText(qint64 v)
{
    return QString::number(v);
}

QString format(const char *format, const QString *args, int count)
{
    const QString f = QString::fromUtf8(format);
    QString out;
    out.reserve(f.size() + 32);
    int next = 0;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == u'%' && i + 1 < f.size() && (f[i + 1] == u's' || f[i + 1] == u'd') &&
            next < count) {
            out += args[next++];
            ++i;
        } else {
            out += f[i];
        }
    }
    return out;
}

} // namespace debuglog_detail
