#pragma once

#include "ProductsFile.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <random>

class QTimer;

// The practice market: a random walk of every product's bid, with the product's
// spread, day high and low and direction. Crosses follow their two reference
// products. Quotes are produced at a steady rate and handed out in batches; each
// quote is applied to the product list first, so Rate and MRate are those the
// terminal computes from the same quote.
class Market final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Market)

public:
    explicit Market(quint64 randomStart, QObject *parent = nullptr);
    ~Market() override;

    int ServerZoneHours = -5;

    // Loads the products (the built-in set when fileName is empty) and quotes
    // every product once at its start price.
    bool load(const QString &fileName, QString &error);
    TProducts &products() { return m_products; }
    const TProducts &products() const { return m_products; }

    void setQuotesPerSecond(double rate);
    double quotesPerSecond() const { return m_rate; }
    void start();
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // Starts the walk of each plain product with a bid in bids (by upper-cased
    // symbol) and prices the crosses from them again; publishes nothing.
    void startAt(const QHash<QString, double> &bids);
    // The price the product's past is drawn around: its first bid at load.
    double anchorOf(const QString &symbol) const;
    // Moves the market: publishes bid (ask = bid + spread) at once, even when paused.
    bool setPrice(const QString &symbol, double bid, QString &error);
    // Produces count quotes now (the timer's work; tests call it directly).
    void produce(int count);
    // The newest quote of every product, in product order.
    QList<TTickData> snapshot() const;
    // Newest quote of symbol; false when it is unknown.
    bool lastTick(const QString &symbol, TTickData &tick) const;
    // The relative step of symbol's walk (crosses: the larger of their references').
    double volatilityOf(const QString &symbol) const;

Q_SIGNALS:
    void quotes(const QList<TTickData> &ticks);

private:
    struct Walk
    {
        WalkSettings settings;
        double bid = 0;
        double high = 0;
        double low = 0;
        qint64 day = -1;
        TTickData last;
        double anchor = 0;
    };

    void onTimer();
    double crossBid(const TProductItem &product) const;
    double midOf(const QString &symbol) const;
    TTickData quote(qsizetype index, double bid);

    TProducts m_products;
    QList<Walk> m_walks;
    std::mt19937_64 m_random;
    std::normal_distribution<double> m_normal;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
    double m_due = 0;
    double m_rate = 20;
    bool m_paused = false;
};
