#pragma once

#include "foundation/UCollectionEx.h"
#include "quotes/TTickData.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <functional>

class TClientConfig;
class TIPClientX;

// One product of the quote store with its last distinct quotes, oldest first.
class TSymbolTicks final : public TCollectionItemEx
{
public:
    static constexpr int DefaultHistoryLimit = 30;

    QString Symbol;
    QString DSymbol; // display symbol
    qint32 Pips = 0;
    double dUnit = 0;
    qint32 Digit = 0;

    int HistoryLimit = DefaultHistoryLimit;
    // Monotonic milliseconds of the last stored quote.
    qint64 LastTickMs = 0;

    const PropertyTable &properties() const override;

    // Appends tick unless its bid equals the newest stored bid at six decimals,
    // dropping the oldest quotes beyond the limit. True when it was stored.
    bool StoreTick(const TTickData &tick);
    // The newest stored quote; false when there is none.
    bool LastTick(TTickData &tick) const;
    QList<TTickData> History() const;

private:
    QList<TTickData> m_history;
    mutable QRecursiveMutex m_lock;
};

// The live quote store: the quote stream, the last 30 distinct quotes of every
// product and the collections told of every new quote, in registration order.
// Locks on the quote path, in order: the store, a symbol's history (released before
// the observers run), the observer list, then the observers' own locks.
class TTickContainer : public QObject, public TCollectionOf<TSymbolTicks, TCollectionEx>
{
    Q_DISABLE_COPY_MOVE(TTickContainer)

public:
    static constexpr int QuoteCode = 401;

    using TickCallback = std::function<void(TTickContainer *sender, const TTickData &tick,
                                            const QString &displaySymbol, bool repeated)>;
    using FilterCallback = std::function<bool(const QString &symbol)>;

    explicit TTickContainer(QObject *parent = nullptr);
    ~TTickContainer() override;

    // Where SetActive connects: copied into the stream client before it connects.
    QString Host;
    int TickPort = 0;
    quint8 ProxyKind = 0; // 0 none, 1 HTTP tunnel, 2 SOCKS4, 3 SOCKS5
    QString ProxyHost;
    int ProxyPort = 0;
    QString ProxyUser;
    QString ProxyPassword;
    int HistoryLimit = TSymbolTicks::DefaultHistoryLimit; // for symbols added later
    // The store's clock: local time shifted by (ZoneTo - ZoneFrom) hours.
    int ZoneFrom = 8;
    int ZoneTo = 8;
    TickCallback OnTick;     // optional, after the observers
    FilterCallback OnFilter; // optional: false rejects the symbol's quote

    // Copies the trading host, the tick port and the proxy settings of config.
    void SetConnection(const TClientConfig &config);
    bool Active() const { return m_active; }
    // true: connects the stream unless it is connected (failures are left to the
    // client's reconnection); false: stops telling observers and disconnects.
    void SetActive(bool active);
    TIPClientX *Client() const { return m_client; }

    // The entry of symbol, added when it is new (Digit from dUnit, 0 for no unit).
    TSymbolTicks *AddSymbol(const QString &symbol, const QString &displaySymbol, double dUnit,
                            qint32 pips);
    TSymbolTicks *FindSymbol(const QString &symbol) const;
    // The newest stored quote of symbol; false when it is unknown or has none.
    bool GetLastTick(const QString &symbol, TTickData &tick) const;

    void AddObserver(TCollectionEx *observer);
    void RemoveObserver(TCollectionEx *observer);
    QList<TCollectionEx *> Observers() const;

    // The newest quote of every symbol that has one, 45 bytes each, in order.
    bool WriteToBuf(char *buffer, qsizetype maxLength, qsizetype &used) const override;

    // A message of the quote stream: code 401 carries quote records back to back.
    void ProcessFrame(int code, QByteArrayView data);
    // Stores one quote and tells the observers when its bid is new.
    void ProcessTick(TTickData tick);

protected:
    // Tells every observer (those with WantRepeats also of repeated bids), then OnTick.
    virtual void DoUpdateTick(const TTickData &tick, bool repeated, const QString &displaySymbol);
    const char *className() const override { return "TTickContainer"; }

private:
    qint32 storeTime() const;

    TIPClientX *m_client = nullptr;
    QList<TCollectionEx *> m_observers;
    mutable QRecursiveMutex m_observerLock;
    bool m_active = false;
};
