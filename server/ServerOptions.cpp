#include "ServerOptions.h"

#include "QvxServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

bool readPort(const QCommandLineParser &parser, const QString &name, int &port, QString &error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0 || value > 65535) {
        error = u"--%1: not a port number: %2"_s.arg(name, parser.value(name));
        return false;
    }
    port = value;
    return true;
}

bool readCount(const QCommandLineParser &parser, const QString &name, int &count, QString &error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 1) {
        error = u"--%1: a whole number from 1: %2"_s.arg(name, parser.value(name));
        return false;
    }
    count = value;
    return true;
}

} // namespace

bool ServerOptions::parse(const QStringList &arguments, QString &error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Quorvix practice server. Operator commands on standard input, one answer line "
        "each: "_s +
        QString::fromUtf16(QvxServer::OperatorCommands));
    parser.addHelpOption();
    parser.addVersionOption();
    const auto value = [](const QString &name, const QString &text) {
        return QCommandLineOption(name, text, u"value"_s);
    };
    parser.addOptions({
        value(u"address"_s, u"Address to listen on (default 127.0.0.1)."_s),
        value(u"trade-port"_s, u"Trading port, 0 = the kernel picks (default 4791)."_s),
        value(u"tick-port"_s, u"Quote port (default 4792)."_s),
        value(u"data-port"_s, u"Chart data port (default 4793)."_s),
        value(u"ports-file"_s, u"Write the ports as JSON once all three listen."_s),
        value(u"products"_s, u"Products file (JSON)."_s),
        value(u"db"_s, u"SQLite database file; :memory: keeps nothing."_s),
        value(u"random-start"_s, u"Start value of the market's random source."_s),
        value(u"quotes-per-second"_s, u"Quotes produced per second (default 20)."_s),
        value(u"demo-account"_s, u"Create this practice account at start."_s),
        value(u"durability"_s, u"full (default): a confirmed change survives a power cut; "
                               "normal: only a crash of the server (for measurements)."_s),
        value(u"registrations-per-hour"_s,
              u"Practice accounts one address may open in an hour (default 20)."_s),
        value(u"max-connections"_s,
              u"Connections on the three ports together; newer ones are refused (default 4096)."_s),
        value(u"io-threads"_s, u"Threads writing the quote streams, and up to two more "
                               "for the trading connections; 0 = all on the trading "
                               "thread (default: one a core)."_s),
        value(u"alerts-per-account"_s,
              u"Active price alerts one account may hold (default 200)."_s),
        QCommandLineOption(u"no-alerts"_s,
                           u"Offer no price alerts and no trailing stops, as an older server."_s),
    });
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = u"Unexpected argument: %1"_s.arg(parser.positionalArguments().first());
        return false;
    }
    if (parser.isSet(u"help"_s)) {
        helpText = parser.helpText();
        return true;
    }
    if (parser.isSet(u"version"_s)) {
        helpText = u"qvxserver %1\n"_s.arg(QCoreApplication::applicationVersion());
        return true;
    }
    if (!readPort(parser, u"trade-port"_s, tradePort, error) ||
        !readPort(parser, u"tick-port"_s, tickPort, error) ||
        !readPort(parser, u"data-port"_s, dataPort, error))
        return false;
    address = parser.value(u"address"_s).isEmpty() ? address : parser.value(u"address"_s);
    portsFile = parser.value(u"ports-file"_s);
    productsFile = parser.value(u"products"_s);
    dbFile = parser.value(u"db"_s);
    demoAccount = parser.value(u"demo-account"_s);
    const QString durable = parser.value(u"durability"_s);
    if (!durable.isEmpty() && durable != "full"_L1 && durable != "normal"_L1) {
        error = u"--durability: full or normal"_s;
        return false;
    }
    if (durable == "normal"_L1)
        durability = ServerStore::Durability::Normal;
    if (!readCount(parser, u"registrations-per-hour"_s, registrationsPerHour, error) ||
        !readCount(parser, u"max-connections"_s, maxConnections, error) ||
        !readCount(parser, u"alerts-per-account"_s, alertsPerAccount, error))
        return false;
    alerts = !parser.isSet(u"no-alerts"_s);
    bool ok = true;
    if (parser.isSet(u"io-threads"_s)) {
        ioThreads = parser.value(u"io-threads"_s).toInt(&ok);
        if (!ok || ioThreads < 0 || ioThreads > 256) {
            error = u"--io-threads: a whole number from 0 to 256"_s;
            return false;
        }
    }
    if (parser.isSet(u"random-start"_s))
        randomStart = parser.value(u"random-start"_s).toULongLong(&ok);
    if (!ok) {
        error = u"--random-start: not a number"_s;
        return false;
    }
    if (parser.isSet(u"quotes-per-second"_s))
        quotesPerSecond = parser.value(u"quotes-per-second"_s).toDouble(&ok);
    if (!ok || !(quotesPerSecond >= 0 && quotesPerSecond <= 1000000)) { // NaN too
        error = u"--quotes-per-second: a number from 0 to 1000000"_s;
        return false;
    }
    return true;
}

QString ServerOptions::databasePath() const
{
    if (!dbFile.isEmpty())
        return dbFile;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir + u"/qvxserver.db"_s;
}
