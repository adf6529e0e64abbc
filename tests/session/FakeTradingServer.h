#pragma once

#include "foundation/ToolsMisc.h"
#include "net/FrameDecoder.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <functional>

// A trading server for the data module's tests: answers the probe (code -1) and
// whatever the test scripts per request code, on the connection that asked.
class FakeTradingServer final : public QObject
{
public:
    struct Reply
    {
        int code = 0;
        QByteArray body;
        bool silent = false; // send nothing
    };
    using Handler = std::function<Reply(const QByteArray &body)>;

    explicit FakeTradingServer(const QHostAddress &address = QHostAddress::LocalHost,
                               quint16 port = 0)
    {
        m_server.listen(address, port);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto *decoder = new FrameDecoder;
                decoder->Compress = true;
                connect(s, &QObject::destroyed, this, [decoder] { delete decoder; });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s, decoder] {
                    decoder->append(s->readAll());
                    QByteArray payload;
                    while (decoder->next(payload))
                        answer(s, payload);
                });
            }
        });
    }

    int port() const { return m_server.serverPort(); }
    void on(int code, Handler handler) { m_handlers.insert(code, std::move(handler)); }
    int count(int code) const { return m_counts.value(code); }

    static QByteArray int32(qint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian<qint32>(v, b.data());
        return b;
    }

private:
    void answer(QTcpSocket *s, const QByteArray &payload)
    {
        const int code = qFromLittleEndian<quint16>(payload.constData() + 4);
        ++m_counts[code];
        Reply reply{code, {}}; // the probe (-1) is answered unless scripted
        const auto handler = m_handlers.constFind(code);
        if (handler != m_handlers.constEnd())
            reply = (*handler)(payload.mid(6));
        else if (code != 0xFFFF)
            return;
        if (reply.silent)
            return;
        QByteArray out = payload.left(6) + reply.body;
        qToLittleEndian<quint16>(quint16(reply.code), out.data() + 4);
        CompressStream(out, 2);
        s->write(out + "SendOK");
    }

    QTcpServer m_server;
    QHash<int, Handler> m_handlers;
    QHash<int, int> m_counts;
};
