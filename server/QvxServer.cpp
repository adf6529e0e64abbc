#include "QvxServer.h"

#include "AccountBook.h"
#include "AlertBook.h"
#include "ChartPath.h"
#include "ChartService.h"
#include "FeatureParam.h"
#include "FramedListener.h"
#include "LiveBars.h"
#include "LoginGuard.h"
#include "Market.h"
#include "QuoteService.h"
#include "ServerClock.h"
#include "ServerStore.h"
#include "TradeService.h"
#include "TradingEngine.h"
#include "TrailingStops.h"
#include "WriteGroup.h"
#include "foundation/SameId.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "net/MessageCodes.h"
#include "quotes/TTickData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

QvxServer::QvxServer(QObject *parent) : QObject(parent) {}

QvxServer::~QvxServer()
{
    if (m_live && m_writes)
        m_writes->run([this] { m_live->flush(); });
    // The services refer to the writes, the book and the store: they go first,
    // then the writes commit what is still open.
    delete m_trade;
    delete m_trailing;
    m_alerts.reset();
    delete m_engine;
    delete m_writes;
    m_book.reset();
}

bool QvxServer::start(const ServerOptions &options, QString &error)
{
    m_market = new Market(options.randomStart, this);
    if (!m_market->load(options.productsFile, error))
        return false;
    m_store = std::make_unique<ServerStore>();
    if (!m_store->open(options.databasePath(), error, options.durability))
        return false;
    m_book = std::make_unique<AccountBook>(*m_store, m_market->products());
    m_engine = new TradingEngine(*m_store, *m_book, m_market->products(), this);
    if (!m_book->load(error) || !m_engine->load(error))
        return false;
    if (!options.demoAccount.isEmpty() &&
        !m_book->createPractice(options.demoAccount, u"Demo"_s, error))
        return false;
    m_writes = new WriteGroup(
        *m_store,
        [this] {
            QString reason;
            return m_book->load(reason) && m_engine->load(reason) &&
                   (!m_alerts || m_alerts->load(reason));
        },
        this);
    if (!startAlerts(options, error))
        return false;
    m_market->ServerZoneHours = m_book->serverZone();
    m_market->setQuotesPerSecond(options.quotesPerSecond);
    resumeMarket(options.randomStart);
    connect(m_market, &Market::quotes, m_engine, [this](const QList<TTickData> &ticks) {
        m_writes->run([this, &ticks] {
            // Stops follow first, so a quote that moves one is checked against it.
            if (m_trailing)
                m_trailing->applyQuotes(ticks);
            m_engine->applyQuotes(ticks);
            if (m_alerts)
                m_alerts->applyQuotes(ticks);
        });
    });
    FramedListener::setConnectionLimit(options.maxConnections);
    const int ioThreads = options.ioThreads < 0 ? QThread::idealThreadCount() : options.ioThreads;
    m_trade = new TradeService(*m_store, *m_book, *m_engine, *m_market, *m_writes,
                               options.registrationsPerHour,
                               std::min(ioThreads, TradeService::MaxIoThreads), this);
    m_trade->setAlerts(m_alerts.get(), m_trailing);
    m_quotes = new QuoteService(*m_market, ioThreads, this);
    m_charts = new ChartService(*m_market, *m_live, options.randomStart, this);
    if (!m_trade->listen(options.address, options.tradePort, error) ||
        !m_quotes->listen(options.address, options.tickPort, error) ||
        !m_charts->listen(options.address, options.dataPort, error))
        return false;
    if (!options.portsFile.isEmpty() && !writePortsFile(options.portsFile, error))
        return false;
    auto *rollover = new QTimer(this);
    const auto rolloverIfDue = [this] { m_writes->run([this] { m_engine->rolloverIfDue(); }); };
    connect(rollover, &QTimer::timeout, m_engine, rolloverIfDue);
    rollover->start(RolloverCheckMs);
    rolloverIfDue();
    m_market->start();
    return true;
}

void QvxServer::resumeMarket(quint64 randomStart)
{
    // The market goes on from its last kept prices; the first time from its path,
    // so the live quotes join the history the chart port shows.
    m_live = new LiveBars(*m_store, this);
    m_live->load();
    const qint64 now = ServerClock::unixNow(m_market->ServerZoneHours);
    QHash<QString, double> bids;
    const TProducts &products = m_market->products();
    for (qsizetype i = 0; i < products.Count(); ++i) {
        const TProductItem &p = *products.at(i);
        double bid = 0;
        if (!m_live->lastBid(p.Symbol, bid))
            bid = ChartPath(randomStart, p.Symbol, m_market->anchorOf(p.Symbol),
                            m_market->volatilityOf(p.Symbol), p.Digit)
                      .priceAt(now);
        bids.insert(p.Symbol.toUpper(), bid);
    }
    m_market->startAt(bids);
    m_live->fold(m_market->snapshot());
    connect(m_market, &Market::quotes, m_live, [this](const QList<TTickData> &ticks) {
        m_writes->run([this, &ticks] { m_live->fold(ticks); });
    });
}

int QvxServer::tradePort() const
{
    return m_trade ? m_trade->port() : 0;
}

int QvxServer::tickPort() const
{
    return m_quotes ? m_quotes->port() : 0;
}

int QvxServer::dataPort() const
{
    return m_charts ? m_charts->port() : 0;
}

bool QvxServer::writePortsFile(const QString &fileName, QString &error) const
{
    const QJsonObject ports{
        {u"trade"_s, tradePort()}, {u"tick"_s, tickPort()}, {u"data"_s, dataPort()}};
    // Written whole or not at all: scripts poll for it.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(ports).toJson(QJsonDocument::Compact) + '\n') < 0 ||
        !file.commit()) {
        error = u"%1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    return true;
}

QString QvxServer::deposit(const QStringList &words)
{
    const bool force = words.size() == 4 && words.at(3) == "--force"_L1;
    bool ok = false;
    const double amount = words.value(2).toDouble(&ok);
    if ((words.size() != 3 && !force) || !ok || !std::isfinite(amount) || amount == 0 ||
        std::abs(amount) >= MaxDeposit)
        return u"error: usage: deposit <custid> <amount> [--force] (a finite amount, not 0)"_s;
    TCustomerItem *c = m_book->customer(words.value(1));
    if (!c)
        return u"error: unknown account %1"_s.arg(words.at(1));
    c->Recalc();
    // A withdrawal that leaves less than no free margin stops positions out.
    if (amount < 0 && c->usblMrg + amount < 0 && !force)
        return u"error: the withdrawal leaves free margin %1 below zero; add --force"_s.arg(
            c->usblMrg + amount, 0, 'f', 2);
    const QString custId = c->CustId;
    const bool stored = m_writes->run([&] {
        m_book->book(*c, amount > 0 ? u"DP"_s : u"WH"_s, amount, QString(), u"operator"_s);
        Q_EMIT m_engine->push(custId, MessageCodes::Customer, c->encoded());
    });
    // A failed write read the accounts again: c is gone.
    if (!stored)
        return u"error: the deposit could not be stored"_s;
    return u"ok balance %1"_s.arg(m_book->customer(custId)->Balance, 0, 'f', 2);
}

QString QvxServer::price(const QStringList &words)
{
    const bool force = words.size() == 4 && words.at(3) == "--force"_L1;
    bool ok = false;
    const double bid = words.value(2).toDouble(&ok);
    if ((words.size() != 3 && !force) || !ok || !std::isfinite(bid) || bid <= 0)
        return u"error: usage: price <symbol> <bid> [--force] (a bid above 0)"_s;
    TTickData last;
    if (!m_market->lastTick(words.at(1), last))
        return u"error: unknown symbol %1"_s.arg(words.at(1));
    // A typing slip must not move the market by orders of magnitude.
    if (!force && last.Bid > 0 && std::abs(bid - last.Bid) > last.Bid * MaxPriceJump)
        return u"error: %1 is more than 50 % away from the bid %2; add --force"_s.arg(
            words.at(2), QString::number(last.Bid));
    QString error;
    return m_market->setPrice(words.at(1), bid, error) ? u"ok"_s : u"error: "_s + error;
}

QString QvxServer::mail(const QString &line, const QStringList &words)
{
    if (words.size() < 3)
        return u"error: usage: mail <custid|*> <subject>"_s;
    // The subject is the rest of the line, spaces and all.
    const QString subject = line.trimmed().section(u' ', 2).trimmed();
    QList<AccountBook::StoredMail> stored;
    const bool ok = m_writes->run([&] { stored = m_book->mail(words.at(1), subject, subject); });
    if (!ok)
        return u"error: the mail could not be stored"_s;
    if (stored.isEmpty())
        return u"error: unknown account %1"_s.arg(words.at(1));
    for (const AccountBook::StoredMail &m : stored)
        m_trade->deliverMails(m.custId);
    return u"ok %1"_s.arg(stored.size());
}

// Whether the account is logged in and how many bills it holds, for operators
// and the fault runs, which must not log in themselves to find out.
QString QvxServer::account(const QString &custId)
{
    if (!m_book->customer(custId))
        return u"error: unknown account %1"_s.arg(custId);
    const auto countOf = [&](const TCustBills &bills) {
        int n = 0;
        for (qsizetype i = 0; i < bills.Count(); ++i)
            n += SameId(bills.at(i)->CustId, custId) ? 1 : 0;
        return n;
    };
    return u"ok %1 positions %2 pending %3"_s.arg(m_trade->isOnline(custId) ? u"online"_s
                                                                            : u"offline"_s,
                                                  QString::number(countOf(m_engine->positions())),
                                                  QString::number(countOf(m_engine->pending())));
}

bool QvxServer::startAlerts(const ServerOptions &options, QString &error)
{
    bool published = false;
    const QString features = options.alerts ? u"alerts,trailing"_s : QString();
    const bool stored = m_writes->run(
        [&] { published = PublishFeatures(*m_store, m_book->sysParams(), features); });
    m_writes->flush();
    if (!stored || !published) {
        error = u"the server features cannot be stored"_s;
        return false;
    }
    if (!options.alerts)
        return true;
    m_alerts = std::make_unique<AlertBook>(*m_store, *m_book, m_market->products(), *m_engine,
                                           options.alertsPerAccount);
    if (!m_alerts->load(error))
        return false;
    m_trailing = new TrailingStops(*m_store, *m_engine, m_market->products(), *m_writes, this);
    auto *expiry = new QTimer(this);
    connect(expiry, &QTimer::timeout, this, [this] {
        if (m_alerts->expiryDue())
            m_writes->run([this] { m_alerts->expireDue(); });
    });
    expiry->start(ExpiryCheckMs);
    return true;
}

QString QvxServer::alerts(const QString &custId)
{
    if (!m_alerts)
        return u"error: this server runs without alerts (--no-alerts)"_s;
    if (!m_book->customer(custId))
        return u"error: unknown account %1"_s.arg(custId);
    const QStringList lines = m_alerts->linesOf(custId);
    return u"ok %1%2%3"_s.arg(QString::number(lines.size()), lines.isEmpty() ? u""_s : u": "_s,
                              lines.join(u"; "_s));
}

QString QvxServer::command(const QString &line)
{
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0).toLower();
    if (verb == "quit"_L1) {
        Q_EMIT quitRequested();
        return u"ok"_s;
    }
    if (verb == "pause"_L1 || verb == "resume"_L1) {
        m_market->setPaused(verb == "pause"_L1);
        return u"ok"_s;
    }
    if (verb == "price"_L1)
        return price(words);
    if (verb == "drop"_L1) {
        m_trade->dropAll();
        m_quotes->dropAll();
        m_charts->dropAll();
        return u"ok"_s;
    }
    if (verb == "kick"_L1 && words.size() != 2)
        return u"error: usage: kick <custid>"_s;
    if (verb == "kick"_L1)
        return m_trade->kick(words.at(1)) ? u"ok"_s : u"error: %1 is not online"_s.arg(words.at(1));
    if (verb == "stall"_L1) {
        bool codeOk = false;
        bool msOk = false;
        const int code = words.value(1).toInt(&codeOk);
        const int ms = words.value(2).toInt(&msOk);
        if (words.size() != 3 || !codeOk || !msOk || code < -1 || code > 65535 || ms < 0 ||
            ms > 600000)
            return u"error: usage: stall <code> <ms>"_s;
        m_trade->stall(quint16(code), ms);
        return u"ok"_s;
    }
    if (verb == "sent"_L1 && words.size() == 1)
        return u"ok "_s + m_quotes->changesText();
    if (verb == "account"_L1 && words.size() == 2)
        return account(words.at(1));
    if (verb == "blocks"_L1 && words.size() == 1)
        return u"ok "_s + m_trade->guard().listText();
    if (verb == "unblock"_L1 && words.size() == 2)
        return u"ok %1 cleared"_s.arg(m_trade->guard().clear(words.at(1)));
    if (verb == "alerts"_L1 && words.size() == 2)
        return alerts(words.at(1));
    if (verb == "deposit"_L1)
        return deposit(words);
    if (verb == "mail"_L1)
        return mail(line, words);
    if (verb == "rollover"_L1)
        return m_writes->run([this] { m_engine->rollover(); })
                   ? u"ok"_s
                   : u"error: the rollover could not be stored"_s;
    return u"error: unknown command %1 (%2)"_s.arg(words.value(0), OperatorCommands);
}
