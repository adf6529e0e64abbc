#include "quotes/UTickContainer.h"

#include "foundation/SameId.h"
#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsTime.h"
#include "foundation/USysDebugLog.h"
#include "quotes/ObserverName.h"
#include "quotes/QuoteClock.h"
#include "quotes/TickObserver.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

const PropertyTable &TSymbolTicks::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TSymbolTicks, Symbol),
        QVX_FIELD(TSymbolTicks, DSymbol),
        QVX_FIELD(TSymbolTicks, Pips),
        QVX_FIELD(TSymbolTicks, dUnit),
        QVX_FIELD(TSymbolTicks, Digit),
    });
    return table;
}

bool TSymbolTicks::StoreTick(const TTickData &tick)
{
    QMutexLocker locker(&m_lock);
    if (!m_history.isEmpty() && SameValue6(m_history.constLast().Bid, tick.Bid))
        return false;
    m_history.append(tick);
    while (m_history.size() > HistoryLimit)
        m_history.removeFirst();
    LastTickMs = QDeadlineTimer::current().deadline();
    return true;
}

bool TSymbolTicks::LastTick(TTickData &tick) const
{
    QMutexLocker locker(&m_lock);
    if (m_history.isEmpty())
        return false;
    tick = m_history.constLast();
    return true;
}

QList<TTickData> TSymbolTicks::History() const
{
    QMutexLocker locker(&m_lock);
    return m_history;
}

TTickContainer::TTickContainer(QObject *parent) : QObject(parent) {}

TTickContainer::~TTickContainer()
{
    SetActive(false);
    QMutexLocker observerLocker(&m_observerLock);
    for (TTickObserver *observer : std::as_const(m_observers))
        observer->m_store = nullptr;
    m_observers.clear();
}

TSymbolTicks *TTickContainer::AddSymbol(const QString &symbol, const QString &displaySymbol,
                                        double dUnit, qint32 pips)
{
    QMutexLocker locker(&mutex());
    if (TSymbolTicks *existing = FindSymbol(symbol))
        return existing;
    TSymbolTicks *entry = Add();
    entry->Symbol = symbol;
    entry->DSymbol = displaySymbol;
    entry->dUnit = dUnit;
    entry->Pips = pips;
    entry->Digit = dUnit == 0 ? 0 : DigitsOfUnit(dUnit);
    entry->HistoryLimit = HistoryLimit;
    return entry;
}

TSymbolTicks *TTickContainer::FindSymbol(const QString &symbol) const
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count(); ++i)
        if (SameId(at(i)->Symbol, symbol))
            return at(i);
    return nullptr;
}

bool TTickContainer::GetLastTick(const QString &symbol, TTickData &tick) const
{
    QMutexLocker locker(&mutex());
    const TSymbolTicks *entry = FindSymbol(symbol);
    return entry && entry->LastTick(tick);
}

void TTickContainer::AddObserver(TTickObserver *observer)
{
    if (!observer)
        return;
    if (observer->m_store && observer->m_store != this)
        observer->m_store->RemoveObserver(observer);
    QMutexLocker locker(&m_observerLock);
    if (!m_observers.contains(observer))
        m_observers.append(observer);
    observer->m_store = this;
}

void TTickContainer::RemoveObserver(TTickObserver *observer)
{
    QMutexLocker locker(&m_observerLock);
    if (m_observers.removeOne(observer))
        observer->m_store = nullptr;
}

QList<TTickObserver *> TTickContainer::Observers() const
{
    QMutexLocker locker(&m_observerLock);
    return m_observers;
}

bool TTickContainer::WriteToBuf(char *buffer, qsizetype maxLength, qsizetype &used) const
{
    QMutexLocker locker(&mutex());
    used = 0;
    for (qsizetype i = 0; i < Count(); ++i) {
        TTickData tick;
        if (!at(i)->LastTick(tick))
            continue;
        if (maxLength - used < TTickData::RecordSize)
            return false;
        tick.encodeTo(buffer + used);
        used += TTickData::RecordSize;
    }
    return true;
}

void TTickContainer::ProcessFrame(QByteArrayView data)
{
    if (data.isEmpty())
        return;
    if (data.size() % TTickData::RecordSize != 0) {
        DebugLog(u"TTickContainer.OnIPClientRecvDataX  Failed"_s);
        return;
    }
    for (qsizetype offset = 0; offset < data.size(); offset += TTickData::RecordSize)
        ProcessTick(TTickData::decode(data.data() + offset));
}

qint32 TTickContainer::storeTime() const
{
    constexpr double UnixEpochDays = 25569;
    const double now = ShiftZone(ZoneFrom, ZoneTo, LocalDateTimeNow());
    return qint32(std::llround((now - UnixEpochDays) * 86400));
}

void TTickContainer::ProcessTick(TTickData tick)
{
    // A quote without a usable price on either side is dropped whole, so no NaN or
    // negative price reaches the products, the positions or the screen.
    const auto usable = [](double price) { return std::isfinite(price) && price > 0; };
    if (!usable(tick.Bid) || !usable(tick.Ask))
        return;
    const QString symbol = tick.symbolText();
    if (OnFilter && !OnFilter(symbol))
        return;
    tick.Time = storeTime();
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count() && m_active; ++i) {
        TSymbolTicks *entry = at(i);
        if (!SameId(entry->Symbol, symbol))
            continue;
        const bool repeated = !entry->StoreTick(tick);
        DoUpdateTick(tick, repeated, entry->DSymbol);
        return;
    }
}

void TTickContainer::DoUpdateTick(const TTickData &tick, bool repeated,
                                  const QString &displaySymbol)
{
    {
        QMutexLocker locker(&m_observerLock);
        // An observer may remove others (or itself) while it runs: walk a copy and
        // skip those no longer registered.
        const QList<TTickObserver *> observers = m_observers;
        for (TTickObserver *observer : observers) {
            if (!m_active)
                break;
            if (!m_observers.contains(observer) || (repeated && !observer->WantRepeats))
                continue;
            try {
                observer->UpdateTick(tick);
            } catch (...) {
                DebugLog(u"!!! Except TTickContainer.DoUpdateTick  "_s + ObserverName(*observer));
            }
        }
    }
    if (m_active && OnTick)
        OnTick(this, tick, displaySymbol, repeated);
}
