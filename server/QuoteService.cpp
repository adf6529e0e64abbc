#include "QuoteService.h"

#include "FramedListener.h"
#include "Market.h"
#include "QuoteFanout.h"
#include "foundation/ToolsNumbers.h"
#include "net/FrameEncoder.h"
#include "net/MessageCodes.h"

#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Quotes yield to orders when the cores are short: an I/O thread runs at a
// lower priority than the trading thread (a nice value per thread on Linux).
constexpr int IoThreadNiceStep = 4;
// Connections fill the I/O threads this many at a time before the next one joins.
constexpr int SessionsPerThread = 250;

void lowerThisThread()
{
    const int nice = getpriority(PRIO_PROCESS, 0);
    setpriority(PRIO_PROCESS, id_t(gettid()), std::min(19, nice + IoThreadNiceStep));
}

// Runs call on fanout's thread: at once when that is this one.
template <typename Call> void onThreadOf(QuoteFanout *fanout, Call call)
{
    QMetaObject::invokeMethod(fanout, std::move(call), Qt::AutoConnection);
}

} // namespace

QuoteService::QuoteService(Market &market, int ioThreads, QObject *parent)
    : QObject(parent), m_market(market)
{
    m_listener = new FramedListener(this);
    m_listener->handOff([this](qintptr descriptor) { onConnection(descriptor); });
    for (int i = 0; i < ioThreads; ++i) {
        auto *thread = new QThread(this);
        thread->setObjectName(QStringLiteral("quote-io-%1").arg(i));
        auto *fanout = new QuoteFanout(std::numeric_limits<int>::max());
        fanout->moveToThread(thread);
        connect(thread, &QThread::started, fanout, &lowerThisThread, Qt::DirectConnection);
        thread->start();
        m_threads.append(thread);
        m_fanouts.append(fanout);
    }
    if (m_fanouts.isEmpty())
        m_fanouts.append(new QuoteFanout(QuoteFanout::SliceSessions, this));
    m_batch = new QTimer(this);
    m_batch->setTimerType(Qt::PreciseTimer);
    connect(m_batch, &QTimer::timeout, this, &QuoteService::flush);
    connect(&m_market, &Market::quotes, this, &QuoteService::gather);
}

QuoteService::~QuoteService()
{
    // Each fan-out and its sessions go on their own thread.
    for (qsizetype i = 0; i < m_threads.size(); ++i) {
        QuoteFanout *fanout = m_fanouts.at(i);
        QMetaObject::invokeMethod(
            fanout, [fanout] { delete fanout; }, Qt::BlockingQueuedConnection);
        m_threads.at(i)->quit();
        m_threads.at(i)->wait();
    }
}

bool QuoteService::listen(const QString &address, int port, QString &error)
{
    return m_listener->listen(address, port, error);
}

int QuoteService::port() const
{
    return m_listener->port();
}

int QuoteService::sessionCount() const
{
    int n = 0;
    for (const QuoteFanout *fanout : m_fanouts)
        n += fanout->sessionCount();
    return n;
}

QByteArray QuoteService::buildPayload(const TTickData *ticks, qsizetype count)
{
    // Code, a 16-bit and an 8-bit value the terminal does not read, the records.
    QByteArray payload(5 + count * TTickData::RecordSize, '\0');
    qToLittleEndian<quint16>(MessageCodes::Quotes, payload.data());
    for (qsizetype i = 0; i < count; ++i)
        ticks[i].encodeTo(payload.data() + 5 + i * TTickData::RecordSize);
    return payload;
}

int QuoteService::BatchIntervalMs(int clients)
{
    return std::clamp(clients / 25, 10, 50);
}

void QuoteService::onConnection(qintptr descriptor)
{
    // The fewest sessions of the threads in use: a thread is woken for each
    // batch, which pays only once it writes a few hundred connections.
    const int inUse = std::clamp((sessionCount() + SessionsPerThread) / SessionsPerThread, 1,
                                 int(m_fanouts.size()));
    QuoteFanout *fanout = *std::min_element(m_fanouts.cbegin(), m_fanouts.cbegin() + inUse,
                                            [](const QuoteFanout *a, const QuoteFanout *b) {
                                                return a->sessionCount() < b->sessionCount();
                                            });
    fanout->reserve();
    const QList<TTickData> snapshot = m_market.snapshot();
    onThreadOf(fanout, [fanout, descriptor, snapshot] { fanout->adopt(descriptor, snapshot); });
}

void QuoteService::gather(const QList<TTickData> &ticks)
{
    for (const TTickData &tick : ticks) {
        Changes &c = m_changes[tick.symbolText()];
        if (c.count == 0 || !SameValue6(c.lastBid, tick.Bid))
            ++c.count;
        c.lastBid = tick.Bid;
    }
    m_pending += ticks;
    if (!m_batch->isActive())
        m_batch->start(BatchIntervalMs(sessionCount()));
}

void QuoteService::flush()
{
    const QList<TTickData> ticks = std::move(m_pending);
    m_pending.clear();
    // A steady beat while quotes come, none while there are none.
    if (ticks.isEmpty()) {
        m_batch->stop();
        return;
    }
    const int interval = BatchIntervalMs(sessionCount());
    if (interval != m_batch->interval())
        m_batch->setInterval(interval);
    // Each frame is compressed once, for every session of every fan-out.
    QList<QByteArray> frames;
    for (qsizetype from = 0; from < ticks.size(); from += MaxRecordsPerFrame) {
        const qsizetype n = std::min<qsizetype>(MaxRecordsPerFrame, ticks.size() - from);
        frames.append(EncodeFrame(buildPayload(ticks.constData() + from, n), true));
    }
    // A thread without sessions is left asleep; one with a connection on its way
    // gets the batch after it.
    for (QuoteFanout *fanout : m_fanouts)
        if (fanout->sessionCount() > 0)
            onThreadOf(fanout, [fanout, frames, ticks] { fanout->broadcast(frames, ticks); });
}

QString QuoteService::changesText() const
{
    QStringList parts;
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it)
        parts << it.key() << QString::number(it->count);
    return parts.join(u' ');
}

void QuoteService::dropAll()
{
    for (QuoteFanout *fanout : m_fanouts)
        onThreadOf(fanout, [fanout] { fanout->dropAll(); });
}
