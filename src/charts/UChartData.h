#pragma once

#include "foundation/ConnectionSettings.h"
#include "quotes/TickObserver.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class TIPClientBase;
struct TTickData;

// One bar. Times are seconds since 1970 on the server's clock.
struct TChartData
{
    double LastBid = 0; // of the last tick folded into the bar; 0 for server bars
    double LastAsk = 0;
    quint32 Time = 0; // start of the bar
    double Open = 0;
    double Low = 0;
    double High = 0;
    double Close = 0;
    double Spare = 0; // the server's fifth value, kept as it came
};

// The bars as the chart control takes them: one named series per field.
struct TChartSeries
{
    static constexpr qsizetype MaxValues = 1501;
    QString name; // "date", "time", "open", "high", "low", "close"
    QVector<double> values;
};

// The bar store of one chart page: fetches the bars of one symbol and period from
// the chart data server over a connection of its own, keeps them in time order
// and folds every live quote of the symbol into the newest bar or a new one: it
// observes the quote store itself once its page loads a symbol.
class TChartDataContainer final : public QObject, public TTickObserver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TChartDataContainer)

public:
    static constexpr qsizetype RequestSize = 148;
    static constexpr qsizetype BarRecordSize = 44;
    static constexpr int ConnectRounds = 4;

    explicit TChartDataContainer(QObject *parent = nullptr);
    ~TChartDataContainer() override;

    // The chart data server, from the client configuration.
    ConnectionSettings Connection;

    // The product's Symbol: live quotes are matched against it.
    QString SymbolCode;

    // A 148-byte request: data symbol (the product's DSymbol, at most 11 bytes),
    // period in minutes, price digits and the server's time zone in hours.
    static QByteArray MakeRequest(const QString &dataSymbol, int period, int digits, int zoneHours);
    void SetRequest(const QByteArray &record);
    QByteArray Request() const { return m_request; }
    int Period() const;

    // Connects when needed (four rounds) and sends the stored request.
    void RequestBars();
    // Folds one quote into the bars.
    void ApplyTick(const TTickData &tick);
    // A quote from the store: OnQuote for one of the symbol, then the fold.
    void UpdateTick(const TTickData &tick) override;
    // Handles one reply message (the connection calls it).
    void HandleReply(const QByteArray &message);

    qsizetype Count() const { return m_bars.size(); }
    const TChartData *Bar(qsizetype index) const;
    const TChartData *NewestBar() const;
    void Clear() { m_bars.clear(); }
    QList<TChartSeries> Series() const;
    // The six series of a bar list, the newest MaxValues bars when there are more.
    static QList<TChartSeries> SeriesOf(const QList<TChartData> &bars);

Q_SIGNALS:
    void OnChange();
    // A live quote of the symbol arrived, bars or not.
    void OnQuote(const TTickData &tick);
    void OnTick(const TTickData &tick, const TChartData &bar, bool newBar);

private:
    TIPClientBase *m_client = nullptr;
    QByteArray m_request;
    QList<TChartData> m_bars;
};
