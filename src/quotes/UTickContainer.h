#pragma once

#include "foundation/UCollectionEx.h"
#include "quotes/TTickData.h"
#include "quotes/TickObserver.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <functional>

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

// The live quote store: the last 30 distinct quotes of every product and the
// observers told of every new quote, in registration order. It owns no
// connection: the data module hands it the quote stream's frames.
// Locks on the quote path, in order: the store, a symbol's history (released before
// the observers run), the observer list, then the observers' own locks.
class TTickContainer : public QObject,
                       public TCollectionOf<TSymbolTicks, TCollectionEx>,
                       public TTickSource
{
    Q_DISABLE_COPY_MOVE(TTickContainer)

public:
    using TickCallback = std::function<void(TTickContainer *sender, const TTickData &tick,
                                            const QString &displaySymbol, bool repeated)>;
    using FilterCallback = std::function<bool(const QString &symbol)>;

    explicit TTickContainer(QObject *parent = nullptr);
    ~TTickContainer() override;

    int HistoryLimit = TSymbolTicks::DefaultHistoryLimit; // for symbols added later
    // The store's clock: local time shifted by (ZoneTo - ZoneFrom) hours.
    int ZoneFrom = 8;
    int ZoneTo = 8;
    TickCallback OnTick;     // optional, after the observers
    FilterCallback OnFilter; // optional: false rejects the symbol's quote

    bool Active() const { return m_active; }
    // Whether quotes are stored and passed on; false stops telling observers at once.
    void SetActive(bool active) { m_active = active; }

    // The entry of symbol, added when it is new (Digit from dUnit, 0 for no unit).
    TSymbolTicks *AddSymbol(const QString &symbol, const QString &displaySymbol, double dUnit,
                            qint32 pips);
    TSymbolTicks *FindSymbol(const QString &symbol) const;
    // The newest stored quote of symbol; false when it is unknown or has none.
    bool GetLastTick(const QString &symbol, TTickData &tick) const;

    void AddObserver(TTickObserver *observer) override;
    void RemoveObserver(TTickObserver *observer) override;
    QList<TTickObserver *> Observers() const;

    // The newest quote of every symbol that has one, 45 bytes each, in order.
    bool WriteToBuf(char *buffer, qsizetype maxLength, qsizetype &used) const override;

    // The data of a quote message (MessageCodes::Quotes): quote records back to back.
    void ProcessFrame(QByteArrayView data);
    // Stores one quote and tells the observers when its bid is new.
    void ProcessTick(TTickData tick);

protected:
    // Tells every observer (those with WantRepeats also of repeated bids), then OnTick.
    virtual void DoUpdateTick(const TTickData &tick, bool repeated, const QString &displaySymbol);
    const char *className() const override { return "TTickContainer"; }

private:
    qint32 storeTime() const;

    QList<TTickObserver *> m_observers;
    mutable QRecursiveMutex m_observerLock;
    bool m_active = false;
};
