#pragma once

#include "ServerStore.h"

#include <QString>
#include <QStringList>

// The command line of qvxserver.
struct ServerOptions
{
    QString address = QStringLiteral("127.0.0.1");
    int tradePort = 4791;
    int tickPort = 4792;
    int dataPort = 4793;
    QString portsFile;
    QString productsFile; // empty: the built-in default set
    QString dbFile;       // empty: qvxserver.db in the server's data directory
    quint64 randomStart = 1;
    double quotesPerSecond = 20;
    QString demoAccount; // created at start when given (password = the id)
    ServerStore::Durability durability = ServerStore::Durability::Full;
    int registrationsPerHour = 20; // practice accounts one source address may open
    int maxConnections = 4096;     // on the three ports together
    int ioThreads = -1;            // quote port threads; -1: one a core, 0: none
    bool alerts = true;            // price alerts and trailing stops, named in ServerFeatures
    int alertsPerAccount = 200;    // active alerts one account may hold
    QString helpText;              // set when --help was given: print it and stop

    // False with the reason in error on a bad option or value.
    bool parse(const QStringList &arguments, QString &error);
    // The database file to open: dbFile, or the default path.
    QString databasePath() const;
};
