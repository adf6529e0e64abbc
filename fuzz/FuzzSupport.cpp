#include "FuzzSupport.h"

#include "foundation/USysDebugLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "qvx_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        auto *a = new QCoreApplication(argc, argv);
        SetDebugLogFileName(QStringLiteral("/dev/null"));
        return a;
    }();
    (void)app;
}

bool pumpUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    QTimer wake; // so a wait for events ends in time when none come
    wake.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

quint8 Input::byte()
{
    return atEnd() ? 0 : quint8(m_bytes.at(m_pos++));
}

quint16 Input::u16()
{
    return quint16(byte() | (byte() << 8));
}

QByteArray Input::take(qsizetype n)
{
    const qsizetype count = std::min(n, m_bytes.size() - std::min(m_pos, m_bytes.size()));
    const QByteArray out = m_bytes.mid(m_pos, count);
    m_pos += count;
    return out;
}

QString scratchDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString scratchFile(const QByteArray &bytes, const QString &name)
{
    const QString path = scratchDir() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size())
        fail("cannot write the scratch file");
    return path;
}

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz invariant failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
