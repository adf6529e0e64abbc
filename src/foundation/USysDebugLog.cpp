#include "foundation/USysDebugLog.h"

#include "foundation/Platform.h"
#include "foundation/TextCodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 RotateBytes = 10 * 1024 * 1024;

// One lock for the name and the file kept open on it; the log is written from
// the event loop and from the server's threads.
QMutex logLock;
QString overrideName;
QFile logFile;

QString exeLogName()
{
    QString exe = ExeFileName();
    const qsizetype slash = exe.lastIndexOf(u'/');
    const qsizetype dot = exe.lastIndexOf(u'.');
    if (dot > slash)
        exe.truncate(dot);
    return exe + u".log"_s;
}

// The file for name, opened once; unbuffered, so every line reaches the file
// when it is written.
bool openLog(const QString &name)
{
    if (logFile.isOpen() && logFile.fileName() == name)
        return true;
    logFile.close();
    logFile.setFileName(name);
    // A device such as /dev/null is written as it is: appending would seek it.
    const QFileInfo info(name);
    const QIODevice::OpenMode append =
        info.exists() && !info.isFile() ? QIODevice::NotOpen : QIODevice::Append;
    return logFile.open(QIODevice::WriteOnly | append | QIODevice::Unbuffered);
}

// At 10 MiB the log becomes NAME.1 (the one before it goes) and a new one starts.
void rotateIfFull(qint64 adding)
{
    if (logFile.isSequential() || logFile.size() + adding <= RotateBytes)
        return;
    const QString name = logFile.fileName();
    logFile.close();
    QFile::remove(name + u".1"_s);
    QFile::rename(name, name + u".1"_s);
    openLog(name);
}

} // namespace

QString DebugLogFileName()
{
    QMutexLocker locker(&logLock);
    return overrideName.isEmpty() ? exeLogName() : overrideName;
}

void SetDebugLogFileName(const QString &fileName)
{
    QMutexLocker locker(&logLock);
    overrideName = fileName;
}

void DebugLog(const QString &text)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                         locale.toString(now.time(), QLocale::LongFormat) + u';' + text + u"\r\n"_s;
    const QByteArray bytes = toCp936(line);
    QMutexLocker locker(&logLock);
    if (!openLog(overrideName.isEmpty() ? exeLogName() : overrideName))
        return;
    rotateIfFull(bytes.size());
    // One write per line, so concurrent writers never split a line.
    logFile.write(bytes);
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
