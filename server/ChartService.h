#pragma once

#include <QObject>

class FramedListener;
class LiveBars;
class Market;
class ServerSession;

// The chart data port: answers each request (code 100 and the 148-byte request
// record) with the record echoed and the bars of its data symbol and period.
class ChartService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartService)

public:
    static constexpr qsizetype RequestSize = 148;

    ChartService(Market &market, const LiveBars &live, quint64 randomStart,
                 QObject *parent = nullptr);
    ~ChartService() override;

    bool listen(const QString &address, int port, QString &error);
    int port() const;
    void dropAll();
    // The reply payload to one request payload; empty when the request is malformed.
    QByteArray answer(const QByteArray &request) const;

private:
    void onSession(ServerSession *session);

    Market &m_market;
    const LiveBars &m_live;
    FramedListener *m_listener = nullptr;
    quint64 m_randomStart = 0;
};
