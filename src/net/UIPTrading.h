#pragma once

#include "net/UIPServer.h"

#include <array>

// A request/response channel over one framed connection. Payload: 32-bit
// correlation value, 16-bit message code, body. A request waits in one of 100
// slots, keeping the event loop running, so requests nest; frames that answer no
// waiting request (pushes, late answers) go to OnPush.
class TIPClientTrading : public TIPClientBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIPClientTrading)

public:
    static constexpr int SlotCount = 100;
    static constexpr int DefaultTimeoutMs = 5000;
    static constexpr int TestBodySize = 1024;
    static constexpr int TestConnectTimeoutMs = 1000;

    explicit TIPClientTrading(QObject *parent = nullptr);

    // One-way message (correlation 0); connects first when needed.
    bool Post(int code, const QByteArray &body);
    // Sends a request and waits up to Timeout ms (DefaultTimeoutMs when 0) for its answer. answerCode is the
    // answer's 16-bit code (0..65535).
    bool SendData(int code, const QByteArray &body, int &answerCode, QByteArray &answerBody);
    // Measures a server's answer time with a probe request (code -1, 1024 zero
    // bytes) on a 1-second connect; restores host and port afterwards.
    bool TestServer(const QString &host, int port, qint64 &elapsedMs);
    // Ends every waiting request as failed (the login has ended).
    void AbortWaits();

    // Slot bookkeeping, exposed for the channel's tests.
    int LastSlot() const { return m_lastSlot; }
    int TakeSlot();
    void setSlotBusy(int index, bool busy) { m_slots[size_t(index)].Busy = busy; }
    void setLastSlot(int index) { m_lastSlot = index; }

Q_SIGNALS:
    void OnPush(int code, const QByteArray &body);

protected:
    void DoClientRevData(const QByteArray &payload) override;

private:
    struct Slot
    {
        quint32 correlation = 0;
        bool Busy = false;
        bool Answered = false;
        bool Aborted = false;
        QByteArray answer;
        QPointer<QEventLoop> wait;
    };

    void release(Slot &slot);

    std::array<Slot, SlotCount> m_slots;
    int m_lastSlot = 0;
    quint32 m_generation = 0;
};
