#include "session/ConnectionState.h"

#include "model/USYSResources.h"
#include "session/DisplayTexts.h"

using namespace Qt::StringLiterals;

namespace {

const QString ClassId = u"TfrmExplorer"_s;

QString text(TSYSResources *resources, const QString &id, const QString &fallback)
{
    return resources ? resources->GetText(ClassId, id, fallback) : fallback;
}

QString clock(const QDateTime &t)
{
    return t.toString(u"HH:mm:ss"_s);
}

QString tradingPart(const TConnectionState &state, TSYSResources *r)
{
    const TConnectionState::Line &line = state.Trading();
    if (line.up)
        return FillPlaceholders(text(r, u"LineConnected"_s, u"交易 %s: 已连接"_s),
                                {state.ServerName});
    if (!line.downSince.isValid())
        return FillPlaceholders(text(r, u"LineConnecting"_s, u"交易 %s: 正在连接…"_s),
                                {state.ServerName});
    if (line.everUp && !state.Ended())
        return FillPlaceholders(
            text(r, u"LineReconnecting"_s, u"交易 %s: 自 %s 断开, 正在重新连接…"_s),
            {state.ServerName, clock(line.downSince)});
    return FillPlaceholders(text(r, u"LineDisconnected"_s, u"交易 %s: 自 %s 断开"_s),
                            {state.ServerName, clock(line.downSince)});
}

QString quotePart(const TConnectionState &state, TSYSResources *r, const QDateTime &now)
{
    if (state.Quotes().down())
        return FillPlaceholders(text(r, u"QuotesDown"_s, u"报价: 自 %s 断开"_s),
                                {clock(state.Quotes().downSince)});
    if (!state.LastQuote().isValid())
        return text(r, u"QuoteNone"_s, u"报价: 尚无"_s);
    const qint64 age = qMax<qint64>(0, state.LastQuote().secsTo(now));
    return FillPlaceholders(text(r, u"QuoteAge"_s, u"最新报价: %s 秒前"_s), {QString::number(age)});
}

} // namespace

bool TConnectionState::set(Line &line, bool up, const QDateTime &now)
{
    if (line.up == up && (up || line.downSince.isValid()))
        return false;
    line.up = up;
    line.everUp = line.everUp || up;
    line.downSince = up ? QDateTime() : now;
    return true;
}

void TConnectionState::SetTrading(bool up, const QDateTime &now)
{
    if (set(m_trading, up, now))
        Q_EMIT changed();
}

void TConnectionState::SetQuotes(bool up, const QDateTime &now)
{
    if (set(m_quotes, up, now))
        Q_EMIT changed();
}

void TConnectionState::Begin(const QString &serverName, const QDateTime &now)
{
    ServerName = serverName;
    m_ended = false;
    set(m_trading, true, now);
    Q_EMIT changed();
}

void TConnectionState::SetEnded(const QDateTime &now)
{
    m_ended = true;
    set(m_trading, false, now);
    Q_EMIT changed();
}

QString ConnectionText(const TConnectionState &state, TSYSResources *resources,
                       const QDateTime &now)
{
    return tradingPart(state, resources) + u"    "_s + quotePart(state, resources, now);
}

QString TradingOffReason(const TConnectionState &state, TSYSResources *resources)
{
    if (state.Ended() || state.Trading().down())
        return text(resources, u"TradingOff"_s,
                    u"与交易服务器的连接已断开, 现在不能下单; 连接恢复后即可交易."_s);
    if (state.Quotes().down())
        return text(resources, u"QuotesOff"_s,
                    u"报价连接已断开, 价格不是最新的, 现在不能下单; 连接恢复后即可交易."_s);
    return QString();
}
