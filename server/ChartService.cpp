#include "ChartService.h"

#include "ChartHistory.h"
#include "ChartPath.h"
#include "FramedListener.h"
#include "Market.h"
#include "ServerClock.h"
#include "ServerSession.h"
#include "foundation/SameId.h"
#include "foundation/TextCodec.h"
#include "foundation/USysDebugLog.h"
#include "net/MessageCodes.h"

#include <QtEndian>

ChartService::ChartService(Market &market, const LiveBars &live, quint64 randomStart,
                           QObject *parent)
    : QObject(parent), m_market(market), m_live(live), m_randomStart(randomStart)
{
    m_listener = new FramedListener(this);
    connect(m_listener, &FramedListener::sessionOpened, this, &ChartService::onSession);
}

ChartService::~ChartService() = default;

bool ChartService::listen(const QString &address, int port, QString &error)
{
    return m_listener->listen(address, port, error);
}

int ChartService::port() const
{
    return m_listener->port();
}

void ChartService::dropAll()
{
    m_listener->closeAll();
}

void ChartService::onSession(ServerSession *session)
{
    connect(session, &ServerSession::payloadReceived, session,
            [this, session](const QByteArray &payload) {
                const QByteArray reply = answer(payload);
                if (reply.isEmpty()) {
                    DebugLogFmt("Chart request refused from %s", session->peerText());
                    session->close();
                    return;
                }
                session->sendPayload(reply);
            });
}

QByteArray ChartService::answer(const QByteArray &request) const
{
    if (request.size() != 4 + RequestSize ||
        qFromLittleEndian<qint32>(request.constData()) != MessageCodes::ChartBars)
        return {};
    const QByteArray record = request.mid(4);
    const QByteArray symbolBytes = record.mid(68, 12);
    const QString symbol = fromCp936(symbolBytes.left(symbolBytes.indexOf('\0')));
    const qint32 period = qFromLittleEndian<qint32>(record.constData() + 80);
    QByteArray reply = record;
    // The data symbol is the product's DSymbol.
    const TProducts &products = m_market.products();
    for (qsizetype i = 0; i < products.Count(); ++i) {
        const TProductItem &p = *products.at(i);
        if (!SameId(p.DSymbol, symbol))
            continue;
        const quint32 now = quint32(ServerClock::unixNow(m_market.ServerZoneHours));
        const ChartPath path(m_randomStart, p.Symbol, m_market.anchorOf(p.Symbol),
                             m_market.volatilityOf(p.Symbol), p.Digit);
        reply += ChartHistory::BuildBars(p, period, now, path, m_live);
        break;
    }
    return reply;
}
