#pragma once

#include "foundation/ToolsMisc.h"
#include "net/FrameSplitter.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

// The far end of a connection in a test: listens on 127.0.0.1 on a port the kernel
// picks, splits what the client sends into payloads and lets the test answer them.
class ScriptedPeer final : public QObject
{
public:
    explicit ScriptedPeer(bool compress = true) : m_compress(compress)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_client = s;
                ++connections;
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
    }

    int port() const { return m_server.serverPort(); }
    QTcpSocket *client() const { return m_client; }
    void close() { m_server.close(); }

    // Payloads received from the client (keep-alive frames as "\r").
    QList<QByteArray> received;
    int connections = 0;
    std::function<void(const QByteArray &payload)> onPayload;

    QByteArray frame(const QByteArray &payload) const
    {
        QByteArray body = payload;
        if (m_compress)
            CompressStream(body, 2);
        return body + "SendOK";
    }
    void sendPayload(const QByteArray &payload) { sendRaw(frame(payload)); }
    void sendRaw(const QByteArray &bytes)
    {
        if (m_client) {
            m_client->write(bytes);
            m_client->flush();
        }
    }

private:
    void onRead(QTcpSocket *s)
    {
        m_splitter.append(s->readAll());
        QByteArray body;
        while (m_splitter.next(body)) {
            if (m_compress && body != "\r")
                DecompressStream(body);
            received << body;
            if (onPayload)
                onPayload(body);
        }
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    FrameSplitter m_splitter;
    bool m_compress;
};
