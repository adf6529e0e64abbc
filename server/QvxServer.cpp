#include "QvxServer.h"

#include "AccountBook.h"
#include "ChartService.h"
#include "Market.h"
#include "QuoteService.h"
#include "ServerStore.h"
#include "TradeService.h"
#include "TradingEngine.h"
#include "model/SameId.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "net/MessageCodes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

using namespace Qt::StringLiterals;

QvxServer::QvxServer(QObject *parent) : QObject(parent) {}

QvxServer::~QvxServer()
{
    // The services refer to the book and the store: they go first.
    delete m_trade;
    delete m_engine;
    m_book.reset();
}

bool QvxServer::start(const ServerOptions &options, QString &error)
{
    m_market = new Market(options.randomStart, this);
    if (!m_market->load(options.productsFile, error))
        return false;
    m_store = std::make_unique<ServerStore>();
    if (!m_store->open(options.databasePath(), error))
        return false;
    m_book = std::make_unique<AccountBook>(*m_store, m_market->products());
    m_engine = new TradingEngine(*m_store, *m_book, m_market->products(), this);
    if (!m_book->load(error) || !m_engine->load(error))
        return false;
    if (!options.demoAccount.isEmpty() &&
        !m_book->createPractice(options.demoAccount, u"Demo"_s, error))
        return false;
    m_market->ServerZoneHours = m_book->serverZone();
    m_market->setQuotesPerSecond(options.quotesPerSecond);
    connect(m_market, &Market::quotes, m_engine, &TradingEngine::applyQuotes);
    m_trade = new TradeService(*m_store, *m_book, *m_engine, *m_market, this);
    m_quotes = new QuoteService(*m_market, this);
    m_charts = new ChartService(*m_market, options.randomStart, this);
    if (!m_trade->listen(options.address, options.tradePort, error) ||
        !m_quotes->listen(options.address, options.tickPort, error) ||
        !m_charts->listen(options.address, options.dataPort, error))
        return false;
    if (!options.portsFile.isEmpty() && !writePortsFile(options.portsFile, error))
        return false;
    auto *rollover = new QTimer(this);
    connect(rollover, &QTimer::timeout, m_engine, &TradingEngine::rolloverIfDue);
    rollover->start(RolloverCheckMs);
    m_engine->rolloverIfDue();
    m_market->start();
    return true;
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
    bool ok = false;
    const double amount = words.value(2).toDouble(&ok);
    TCustomerItem *c = m_book->customer(words.value(1));
    if (words.size() != 3 || !ok || amount == 0)
        return u"error: usage: deposit <custid> <amount>"_s;
    if (!c)
        return u"error: unknown account %1"_s.arg(words.at(1));
    if (!m_book->book(*c, amount > 0 ? u"DP"_s : u"WH"_s, amount, QString(), u"operator"_s))
        return u"error: the deposit could not be stored"_s;
    Q_EMIT m_engine->push(c->CustId, MessageCodes::Customer, c->encoded());
    return u"ok balance %1"_s.arg(c->Balance, 0, 'f', 2);
}

QString QvxServer::mail(const QString &line, const QStringList &words)
{
    if (words.size() < 3)
        return u"error: usage: mail <custid|*> <subject>"_s;
    // The subject is the rest of the line, spaces and all.
    const QString subject = line.trimmed().section(u' ', 2).trimmed();
    const auto stored = m_book->mail(words.at(1), subject, subject);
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
    return u"ok %1 positions %2 pending %3"_s.arg(
        m_trade->isOnline(custId) ? u"online"_s : u"offline"_s,
        QString::number(countOf(m_engine->positions())),
        QString::number(countOf(m_engine->pending())));
}

QString QvxServer::command(const QString &line)
{
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0).toLower();
    if (verb == "quit"_L1) {
        Q_EMIT quitRequested();
        return u"ok"_s;
    }
    if ((verb == "pause"_L1 || verb == "resume"_L1) && words.size() == 1) {
        m_market->setPaused(verb == "pause"_L1);
        return u"ok"_s;
    }
    if (verb == "price"_L1 && words.size() == 3) {
        bool ok = false;
        const double bid = words.at(2).toDouble(&ok);
        QString error = u"not a number: %1"_s.arg(words.at(2));
        if (ok && m_market->setPrice(words.at(1), bid, error))
            return u"ok"_s;
        return u"error: "_s + error;
    }
    if (verb == "drop"_L1) {
        m_trade->dropAll();
        m_quotes->dropAll();
        m_charts->dropAll();
        return u"ok"_s;
    }
    if (verb == "kick"_L1 && words.size() == 2)
        return m_trade->kick(words.at(1)) ? u"ok"_s : u"error: %1 is not online"_s.arg(words.at(1));
    if (verb == "stall"_L1 && words.size() == 3) {
        bool codeOk = false;
        bool msOk = false;
        const int code = words.at(1).toInt(&codeOk);
        const int ms = words.at(2).toInt(&msOk);
        if (!codeOk || !msOk || code < -1 || code > 65535 || ms < 0 || ms > 600000)
            return u"error: usage: stall <code> <ms>"_s;
        m_trade->stall(quint16(code), ms);
        return u"ok"_s;
    }
    if (verb == "sent"_L1 && words.size() == 1)
        return u"ok "_s + m_quotes->changesText();
    if (verb == "account"_L1 && words.size() == 2)
        return account(words.at(1));
    if (verb == "deposit"_L1)
        return deposit(words);
    if (verb == "mail"_L1)
        return mail(line, words);
    if (verb == "rollover"_L1) {
        m_engine->rollover();
        return u"ok"_s;
    }
    return u"error: unknown command %1"_s.arg(words.value(0));
}
