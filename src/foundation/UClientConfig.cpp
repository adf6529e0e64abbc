#include "foundation/UClientConfig.h"

#include "foundation/IniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/ToolsPaths.h"
#include "foundation/USerializer.h"

using namespace Qt::StringLiterals;

namespace {

const QString UserSection = u"userConfig"_s;
const QString UserListSection = u"userlisg"_s; // spelled so in existing files
const QString NetSection = u"NetSetting"_s;

} // namespace

const PropertyTable &TClientConfig::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TClientConfig, QVX_Host),
        QVX_FIELD(TClientConfig, Trade_Port),
        QVX_FIELD(TClientConfig, Tick_Port),
        QVX_FIELD(TClientConfig, Tick_Interval),
        QVX_FIELD(TClientConfig, TickCenter_Host),
        QVX_FIELD(TClientConfig, TickCenter_Port),
        QVX_FIELD(TClientConfig, ProxyIs),
        QVX_FIELD(TClientConfig, ProxyHost),
        QVX_FIELD(TClientConfig, ProxyPort),
        QVX_FIELD(TClientConfig, ProxyUser),
        QVX_FIELD(TClientConfig, ProxyPassword),
    });
    return table;
}

ConnectionSettings TClientConfig::connection(const QString &host, int port) const
{
    ConnectionSettings s;
    s.Host = host;
    s.Port = port;
    s.ProxyKind = quint8(ProxyIs);
    s.ProxyHost = ProxyHost;
    s.ProxyPort = ProxyPort;
    s.ProxyUser = ProxyUser;
    s.ProxyPassword = ProxyPassword;
    return s;
}

ConnectionSettings TClientConfig::TradeConnection() const
{
    return connection(QVX_Host, Trade_Port);
}

ConnectionSettings TClientConfig::QuoteConnection() const
{
    return connection(QVX_Host, Tick_Port);
}

ConnectionSettings TClientConfig::ChartConnection() const
{
    return connection(TickCenter_Host, TickCenter_Port);
}

void TClientConfig::Load(bool debugMode, const QString &dir)
{
    if (debugMode)
        TIniSerializer::ReadObject(JoinPath({dir, u"CntConfig.ini"_s}), *this, u"SvrConfig"_s);
    loadUserFile(JoinPath({dir, u"user.cfg"_s}));
    applyDefaults();
}

void TClientConfig::loadUserFile(const QString &fileName)
{
    const IniFile ini(fileName);
    LanguageName = ini.readString(UserSection, u"SYSResourceFile"_s);
    LastUser = ini.readString(UserSection, u"lastuser"_s);
    LastUserType = qint32(ini.readInteger(UserSection, u"LastUserType"_s, 0));
    LastServer = qint32(ini.readInteger(UserSection, u"LastServer"_s, 0));
    LastNet = qint32(ini.readInteger(UserSection, u"LastNet"_s, 0));
    DarkPalette = qint32(ini.readInteger(UserSection, u"DarkPalette"_s, 0));
    MarketLevelsAsPrices = qint32(ini.readInteger(UserSection, u"MarketLevelsAsPrices"_s, 0));
    PendingLevelsAsPrices = qint32(ini.readInteger(UserSection, u"PendingLevelsAsPrices"_s, 1));
    UserList = ini.sectionKeys(UserListSection);
    ProxyIs = qint32(ini.readInteger(NetSection, u"FirewallTypes"_s, 0));
    ProxyHost = ini.readString(NetSection, u"FirewallHost"_s);
    ProxyPort = qint32(ini.readInteger(NetSection, u"FirewallPort"_s, 1080));
    ProxyUser = ini.readString(NetSection, u"FirewallUser"_s);
    ProxyPassword = unprotectSecret(ini.readString(NetSection, u"FirewallPassword"_s));
}

void TClientConfig::applyDefaults()
{
    if (TickCenter_Host.isEmpty())
        TickCenter_Host = u"127.0.0.1"_s;
    if (QVX_Host.isEmpty())
        QVX_Host = u"127.0.0.1"_s;
    if (TickCenter_Port == 0)
        TickCenter_Port = 4793;
    if (Tick_Port == 0)
        Tick_Port = 4792;
    if (Tick_Interval == 0)
        Tick_Interval = 500;
    if (Trade_Port == 0)
        Trade_Port = 4791;
    if (LanguageName.isEmpty())
        LanguageName = u"Simplified"_s;
}

bool TClientConfig::Save(const QString &dir)
{
    IniFile ini(JoinPath({dir, u"user.cfg"_s}));
    ini.writeString(UserSection, u"SYSResourceFile"_s, LanguageName);
    ini.writeString(UserSection, u"lastuser"_s, LastUser);
    ini.writeInteger(UserSection, u"LastUserType"_s, LastUserType);
    ini.writeInteger(UserSection, u"LastServer"_s, LastServer);
    ini.writeInteger(UserSection, u"LastNet"_s, LastNet);
    ini.writeInteger(UserSection, u"DarkPalette"_s, DarkPalette);
    ini.writeInteger(UserSection, u"MarketLevelsAsPrices"_s, MarketLevelsAsPrices);
    ini.writeInteger(UserSection, u"PendingLevelsAsPrices"_s, PendingLevelsAsPrices);
    if (!LastUser.isEmpty() && !UserList.contains(LastUser, Qt::CaseInsensitive))
        UserList << LastUser;
    ini.eraseSection(UserListSection);
    for (const QString &user : std::as_const(UserList))
        ini.writeString(UserListSection, user, user);
    ini.writeInteger(NetSection, u"FirewallTypes"_s, ProxyIs);
    ini.writeString(NetSection, u"FirewallHost"_s, ProxyHost);
    ini.writeInteger(NetSection, u"FirewallPort"_s, ProxyPort);
    ini.writeString(NetSection, u"FirewallUser"_s, ProxyUser);
    ini.writeString(NetSection, u"FirewallPassword"_s, protectSecret(ProxyPassword));
    if (ini.save())
        return true;
    m_error = ini.errorString();
    return false;
}
