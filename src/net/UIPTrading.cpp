#include "net/UIPTrading.h"

#include "foundation/USysDebugLog.h"
#include "net/MessageCodes.h"
#include "net/NetWait.h"
#include "net/TradingPayload.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace Qt::StringLiterals;

TIPClientTrading::TIPClientTrading(QObject *parent) : TIPClientBase(parent)
{
    Timeout = DefaultTimeoutMs;
}

int TIPClientTrading::TakeSlot()
{
    for (int i = m_lastSlot + 1; i < SlotCount; ++i) {
        if (!m_slots[size_t(i)].Busy)
            return m_lastSlot = i;
    }
    for (int i = 0; i < m_lastSlot; ++i) {
        if (!m_slots[size_t(i)].Busy)
            return m_lastSlot = i;
    }
    DebugLog(u"!!! Error TIPClientTrading Message pool to small"_s);
    return -1;
}

bool TIPClientTrading::Post(int code, const QByteArray &body)
{
    if (!IsConnected())
        SetConnected(true);
    return IsConnected() && sendPayload(TradingPayload::build(0, quint16(code), body));
}

bool TIPClientTrading::SendData(int code, const QByteArray &body, int &answerCode,
                                QByteArray &answerBody)
{
    answerCode = 0;
    answerBody.clear();
    if (!IsConnected())
        SetConnected(true);
    if (!IsConnected())
        return false;
    const int index = TakeSlot();
    if (index < 0)
        return false;
    Slot &slot = m_slots[size_t(index)];
    slot.Busy = true;
    slot.Answered = false;
    slot.Aborted = false;
    slot.answer.clear();
    // The generation in the high bits keeps a late answer to an earlier request in
    // this slot from being taken for the answer to this one.
    slot.correlation = (++m_generation << 8) | quint32(index + 1);

    bool ok = false;
    if (!sendPayload(TradingPayload::build(slot.correlation, quint16(code), body))) {
        DebugLog(u"Client.SetDataToSend Error"_s);
    } else {
        QCoreApplication::processEvents();
        waitUntil(
            Timeout > 0 ? Timeout : DefaultTimeoutMs, [&slot] { return slot.Answered || slot.Aborted; }, &slot.wait,
            [this] { pump(); });
        ok = slot.Answered && !slot.Aborted;
        if (!ok && !slot.Aborted)
            DebugLogFmt("TIPClientTrading.SendData TimeOut Code=%d", int(quint16(code)));
    }
    TradingPayload answer;
    if (ok && TradingPayload::parse(slot.answer, answer)) {
        answerCode = answer.code;
        answerBody = std::move(answer.body);
    }
    release(slot);
    if (!ok)
        DebugLogFmt("TIPClientTrading.SendData no rev %d", code);
    return ok;
}

void TIPClientTrading::AbortWaits()
{
    for (Slot &slot : m_slots) {
        if (slot.Busy) {
            slot.Aborted = true;
            wakeWaiter(slot.wait);
        }
    }
}

void TIPClientTrading::release(Slot &slot)
{
    slot.Busy = false;
    slot.Answered = false;
    slot.Aborted = false;
    slot.answer.clear();
    slot.wait.clear();
}

void TIPClientTrading::DoClientRevData(const QByteArray &frame)
{
    TradingPayload message;
    if (!TradingPayload::parse(frame, message))
        return;
    Slot *waiting = nullptr;
    if (message.correlation != 0) {
        for (Slot &slot : m_slots) {
            if (slot.Busy && slot.correlation == message.correlation) {
                waiting = &slot;
                break;
            }
        }
    }
    if (waiting) {
        waiting->answer = frame;
        waiting->Answered = true;
        wakeWaiter(waiting->wait);
    } else {
        Q_EMIT OnPush(message.code, message.body);
    }
    TIPClientBase::DoClientRevData(frame);
}

bool TIPClientTrading::TestServer(const QString &host, int port, qint64 &elapsedMs)
{
    elapsedMs = 0;
    if (host.isEmpty() || port == 0)
        return false;
    const QString oldHost = Host;
    const int oldPort = Port;
    const int oldConnectTimeout = ConnectTimeoutMs;
    SetConnected(false);
    ConnectTimeoutMs = TestConnectTimeoutMs;
    Host = host;
    Port = port;
    SetConnected(true);
    bool ok = false;
    if (IsConnected()) {
        QElapsedTimer clock;
        clock.start();
        int answerCode = 0;
        QByteArray answer;
        ok = SendData(MessageCodes::Ping, QByteArray(TestBodySize, '\0'), answerCode, answer) &&
             answerCode == MessageCodes::Ping;
        elapsedMs = clock.elapsed();
    }
    SetConnected(false);
    Host = oldHost;
    Port = oldPort;
    ConnectTimeoutMs = oldConnectTimeout;
    return ok;
}
