#include "charts/UChartData.h"

#include "charts/ChartPeriods.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsTime.h"
#include "net/MessageCodes.h"
#include "net/UIPServer.h"
#include "quotes/TTickData.h"

#include <QDateTime>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype SymbolOffset = 68;
constexpr qsizetype SymbolSize = 12;
constexpr qsizetype PeriodOffset = 80;
constexpr qsizetype DigitsOffset = 84;
constexpr qsizetype ZoneOffset = 88;
constexpr int HistoryYears = 5;

QByteArray symbolField(const QByteArray &record)
{
    const QByteArray field = record.mid(SymbolOffset, SymbolSize);
    const qsizetype end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
}

qint32 int32At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

double realAt(const char *p)
{
    return qFromLittleEndian<double>(p);
}

// Bars older than this are dropped: five calendar years before now, read the way
// the server's clock counts (local time taken as seconds since 1970).
qint64 oldestAcceptedTime()
{
    const double t = dateTimeFromQt(QDateTime::currentDateTime().addYears(-HistoryYears));
    return std::llround((t - 25569) * 86400);
}

} // namespace

TChartDataContainer::TChartDataContainer(QObject *parent)
    : QObject(parent), m_client(new TIPClientBase(this)), m_request(RequestSize, '\0')
{
    m_client->Compress = true;
    m_client->AutoReconnect = true;
    connect(m_client, &TIPClientBase::OnReceive, this,
            [this](const QString &, const QByteArray &data, int) { HandleReply(data); });
}

TChartDataContainer::~TChartDataContainer()
{
    delete m_client;
}

QByteArray TChartDataContainer::MakeRequest(const QString &dataSymbol, int period, int digits,
                                            int zoneHours)
{
    QByteArray record(RequestSize, '\0');
    const QByteArray symbol = toCp936(dataSymbol).left(SymbolSize - 1);
    std::memcpy(record.data() + SymbolOffset, symbol.constData(), size_t(symbol.size()));
    qToLittleEndian<qint32>(period, record.data() + PeriodOffset);
    qToLittleEndian<qint32>(digits, record.data() + DigitsOffset);
    qToLittleEndian<qint32>(zoneHours, record.data() + ZoneOffset);
    return record;
}

void TChartDataContainer::SetRequest(const QByteArray &record)
{
    m_request = record.left(RequestSize);
    m_request.resize(RequestSize, '\0');
}

int TChartDataContainer::Period() const
{
    return int32At(m_request, PeriodOffset);
}

void TChartDataContainer::RequestBars()
{
    for (int round = 0; round < ConnectRounds && !m_client->IsConnected(); ++round) {
        m_client->SetEndpoint(Connection);
        m_client->SetConnected(true);
    }
    if (!m_client->IsConnected())
        return;
    QByteArray message(4, '\0');
    qToLittleEndian<qint32>(MessageCodes::ChartBars, message.data());
    QByteArray record = m_request;
    std::memset(record.data() + 96, 0, 8); // the words at 96 and 100 go out cleared
    m_client->SendFrame(message + record);
}

void TChartDataContainer::HandleReply(const QByteArray &message)
{
    if (message.size() < RequestSize)
        return;
    if (fromCp936(symbolField(message))
                .compare(fromCp936(symbolField(m_request)), Qt::CaseInsensitive) != 0 ||
        int32At(message, PeriodOffset) != Period())
        return; // a late reply for an earlier symbol or period
    m_bars.clear();
    const qint64 oldest = oldestAcceptedTime();
    // Every whole bar record is read, also beyond 65,535 bytes of bars.
    for (qsizetype at = RequestSize; message.size() - at >= BarRecordSize; at += BarRecordSize) {
        const char *p = message.constData() + at;
        TChartData bar;
        bar.Time = qFromLittleEndian<quint32>(p);
        bar.Open = realAt(p + 4);
        bar.Low = realAt(p + 12);
        bar.High = realAt(p + 20);
        bar.Close = realAt(p + 28);
        bar.Spare = realAt(p + 36);
        if (qint64(bar.Time) < oldest || bar.Open == 0 || bar.Low == 0 || bar.High == 0 ||
            bar.Close == 0)
            continue;
        m_bars.append(bar);
    }
    std::stable_sort(m_bars.begin(), m_bars.end(),
                     [](const TChartData &a, const TChartData &b) { return a.Time < b.Time; });
    Q_EMIT OnChange();
}

void TChartDataContainer::ApplyTick(const TTickData &tick)
{
    if (m_bars.isEmpty() || tick.symbolText().compare(SymbolCode, Qt::CaseInsensitive) != 0)
        return;
    const double price = tick.Bid;
    const auto time = quint32(tick.Time);
    TChartData &newest = m_bars.last();
    if (ChartPeriods::SameBar(newest.Time, time, Period())) {
        newest.LastBid = price;
        newest.LastAsk = tick.Ask;
        if (newest.High < price)
            newest.High = price;
        if (newest.Low == 0 || newest.Low > price)
            newest.Low = price;
        newest.Close = price;
        Q_EMIT OnTick(tick, newest, false);
        return;
    }
    TChartData bar;
    bar.Open = bar.Low = bar.High = bar.Close = bar.LastBid = price;
    bar.LastAsk = tick.Ask;
    bar.Time = ChartPeriods::BarStart(time, Period());
    m_bars.append(bar);
    Q_EMIT OnTick(tick, m_bars.last(), true);
}

void TChartDataContainer::UpdateTick(const TTickData &tick)
{
    if (tick.symbolText().compare(SymbolCode, Qt::CaseInsensitive) != 0)
        return;
    ApplyTick(tick);
    Q_EMIT OnQuote(tick);
}

const TChartData *TChartDataContainer::Bar(qsizetype index) const
{
    return index >= 0 && index < m_bars.size() ? &m_bars[index] : nullptr;
}

const TChartData *TChartDataContainer::NewestBar() const
{
    return m_bars.isEmpty() ? nullptr : &m_bars.last();
}

QList<TChartSeries> TChartDataContainer::Series() const
{
    return SeriesOf(m_bars);
}

QList<TChartSeries> TChartDataContainer::SeriesOf(const QList<TChartData> &bars)
{
    QList<TChartSeries> series = {{u"date"_s, {}}, {u"time"_s, {}}, {u"open"_s, {}},
                                  {u"high"_s, {}}, {u"low"_s, {}},  {u"close"_s, {}}};
    // The newest bars when there are more than the series hold.
    const qsizetype first = std::max<qsizetype>(0, bars.size() - TChartSeries::MaxValues);
    for (qsizetype i = first; i < bars.size(); ++i) {
        const TChartData &bar = bars[i];
        series[0].values << ChartPeriods::DateNumber(bar.Time);
        series[1].values << ChartPeriods::TimeNumber(bar.Time);
        series[2].values << bar.Open;
        series[3].values << bar.High;
        series[4].values << bar.Low;
        series[5].values << bar.Close;
    }
    return series;
}
