#pragma once

#include "foundation/ToolsMisc.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

// The far end of the quote stream in a test: listens on 127.0.0.1 on a port the
// kernel picks and sends compressed frames to the last client that connected.
class QuoteServer final : public QObject
{
public:
    QuoteServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                m_client = s;
        });
    }

    int port() const { return m_server.serverPort(); }
    bool hasClient() const
    {
        return m_client && m_client->state() == QAbstractSocket::ConnectedState;
    }

    // One frame: 16-bit code, three unused bytes, data; compressed, then "SendOK".
    void send(quint16 code, const QByteArray &data)
    {
        QByteArray payload(5, '\0');
        qToLittleEndian(code, payload.data());
        payload += data;
        CompressStream(payload, 2);
        if (m_client) {
            m_client->write(payload + "SendOK");
            m_client->flush();
        }
    }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
};
