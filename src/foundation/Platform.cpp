#include "foundation/Platform.h"

// Process lookup and the executable's own path: the one Linux-specific file.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxProcessesExamined = 1025;
constexpr int KillWaitMs = 5000;

// A zombie has exited already; only its parent has not reaped it yet.
bool processAlive(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return false;
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'Z';
}

bool waitForExit(pid_t pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (processAlive(pid)) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

QString ExeFileName()
{
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
}

qint64 FindProcessByName(const QString &exePath)
{
    const QString wanted = QFileInfo(exePath).canonicalFilePath();
    if (wanted.isEmpty())
        return 0;
    const uid_t me = ::getuid();
    const pid_t self = ::getpid();
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int examined = 0;
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        if (!numeric || pid == self)
            continue;
        if (++examined > MaxProcessesExamined)
            break;
        const QString procDir = u"/proc/"_s + entry;
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(procDir).constData(), &st) != 0 || st.st_uid != me)
            continue;
        if (QFileInfo(procDir + u"/exe"_s).symLinkTarget() == wanted)
            return pid;
    }
    return 0;
}

bool KillProcessByName(const QString &exePath)
{
    const pid_t pid = pid_t(FindProcessByName(exePath));
    if (pid == 0)
        return true;
    ::kill(pid, SIGTERM);
    if (waitForExit(pid, KillWaitMs))
        return true;
    ::kill(pid, SIGKILL);
    return waitForExit(pid, KillWaitMs);
}
