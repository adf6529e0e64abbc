#include "AdminChannel.h"

#include "QvxServer.h"

#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

AdminChannel::AdminChannel(QvxServer &server, QObject *parent) : QObject(parent), m_server(server)
{
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &AdminChannel::onReadable);
}

AdminChannel::~AdminChannel() = default;

void AdminChannel::onReadable()
{
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(buffer, n);
    // A line longer than this is no command; drop it rather than grow.
    if (m_pending.size() > 65536 && !m_pending.contains('\n'))
        m_pending.clear();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        const QByteArray answer = m_server.command(line).toUtf8() + '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        std::fflush(stdout);
    }
}
