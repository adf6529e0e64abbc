#pragma once

#include "foundation/ConnectionSettings.h"
#include "foundation/PropertyTable.h"

#include <QString>
#include <QStringList>

// Where the terminal connects and how, and what the login dialog remembers.
// Published properties are the keys of section SvrConfig of CntConfig.ini; the
// remembered fields and the proxy live in user.cfg.
class TClientConfig final : public PublishedObject
{
public:
    QString QVX_Host = QStringLiteral("127.0.0.1");
    qint32 Trade_Port = 4791;
    qint32 Tick_Port = 4792;
    qint32 Tick_Interval = 500;
    QString TickCenter_Host = QStringLiteral("127.0.0.1");
    qint32 TickCenter_Port = 4793; // the chart data port, beside the quote port
    qint32 ProxyIs = 0;            // 0 none, 1 HTTP tunnel, 2 SOCKS4, 3 SOCKS5
    QString ProxyHost;
    qint32 ProxyPort = 1080;
    QString ProxyUser;
    QString ProxyPassword;

    QString LanguageName = QStringLiteral("Simplified");
    QString LastUser;
    qint32 LastUserType = 0;
    qint32 LastServer = 0;
    qint32 LastNet = 0;
    qint32 DarkPalette = 0; // the windows' dark look, chosen in the main window
    // How the order dialogs take stop and limit, as the trader last chose: the
    // market ticket as offsets from the quote (0) or prices (1), pending orders as
    // prices (1) or offsets from the entry price (0).
    qint32 MarketLevelsAsPrices = 0;
    qint32 PendingLevelsAsPrices = 1;
    QStringList UserList;

    const PropertyTable &properties() const override;

    // The trading, quote and chart data servers with this configuration's proxy.
    ConnectionSettings TradeConnection() const;
    ConnectionSettings QuoteConnection() const;
    ConnectionSettings ChartConnection() const;

    // Reads CntConfig.ini (debug mode only) and user.cfg from dir, then fills the
    // defaults. Missing files are not errors.
    void Load(bool debugMode, const QString &dir);
    // Writes user.cfg in dir; the proxy password in its protected form. Returns
    // false with errorString() when the file cannot be written.
    bool Save(const QString &dir);
    QString errorString() const { return m_error; }

private:
    void loadUserFile(const QString &fileName);
    void applyDefaults();
    ConnectionSettings connection(const QString &host, int port) const;

    QString m_error;
};
