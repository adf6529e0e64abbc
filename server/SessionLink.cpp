#include "SessionLink.h"

#include "SessionEnd.h"

#include <QThread>

SessionLink::SessionLink(qintptr descriptor, QObject *host, int loginDeadlineMs, QObject *parent)
    : QObject(parent), m_end(new SessionEnd)
{
    connect(m_end, &SessionEnd::opened, this, [this](const QString &peer) { m_peer = peer; });
    connect(m_end, &SessionEnd::received, this, &SessionLink::requestReceived);
    connect(m_end, &SessionEnd::closed, this, &SessionLink::finish);
    if (host)
        m_end->moveToThread(host->thread());
    post([descriptor, host, loginDeadlineMs](SessionEnd *end) {
        end->adopt(descriptor, host, loginDeadlineMs);
    });
}

SessionLink::~SessionLink()
{
    // The end is touched on its own thread only.
    if (m_end->thread() == QThread::currentThread())
        delete m_end;
    else
        m_end->deleteLater();
}

template <typename Call> void SessionLink::post(Call call)
{
    // Always queued, on one thread too: the calls keep their order behind the
    // adoption of the connection.
    SessionEnd *end = m_end;
    QMetaObject::invokeMethod(
        end, [end, call] { call(end); }, Qt::QueuedConnection);
}

bool SessionLink::sendPayload(const QByteArray &payload)
{
    if (m_closing)
        return false;
    post([payload](SessionEnd *end) { end->send(payload); });
    return true;
}

void SessionLink::close()
{
    if (m_closing)
        return;
    post([](SessionEnd *end) { end->close(); });
    finish();
}

void SessionLink::closeAfterSending()
{
    if (!m_closing)
        post([](SessionEnd *end) { end->closeAfterSending(); });
}

void SessionLink::setTrusted(bool trusted)
{
    post([trusted](SessionEnd *end) { end->setTrusted(trusted); });
}

void SessionLink::finish()
{
    if (m_closing)
        return;
    m_closing = true;
    Q_EMIT closed();
    deleteLater();
}
