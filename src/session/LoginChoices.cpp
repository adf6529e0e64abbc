#include "session/LoginChoices.h"

#include "foundation/UClientConfig.h"
#include "launcher/USoftDistribution.h"

using namespace Qt::StringLiterals;

QStringList LoginChoices::LanguageItems()
{
    return {u"English"_s, u"简体中文"_s, u"繁體中文"_s};
}

int LoginChoices::LanguageIndex(const QString &languageName)
{
    const qsizetype i = LanguageItems().indexOf(languageName);
    return i < 0 ? 1 : int(i);
}

QString LoginChoices::LanguageWord(int index)
{
    return index == 1 ? u"Simplified"_s : index == 2 ? u"Traditional"_s : u"English"_s;
}

QStringList LoginChoices::ServerItems(const TSoftDistribution &d)
{
    QStringList items{u"自动选择"_s};
    for (const QString &name : {d.TradeHostName, d.TradeHostName2, d.TradeHostName3,
                                d.TradeHostName4, d.TradeHostName5}) {
        if (!name.isEmpty())
            items << name;
    }
    return items;
}

LoginChoices LoginChoices::From(const TClientConfig &config, const TSoftDistribution &d)
{
    LoginChoices c;
    c.languageIndex = LanguageIndex(config.LanguageName);
    c.servers = ServerItems(d);
    c.serverIndex =
        config.LastServer >= 0 && config.LastServer < c.servers.size() ? config.LastServer : 0;
    c.accountType = qBound(0, int(config.LastUserType), 1);
    c.netLine = qBound(0, int(config.LastNet), 2);
    c.users = config.UserList;
    if (config.UserList.contains(config.LastUser, Qt::CaseInsensitive))
        c.user = config.LastUser;
    c.proxyKind = qBound(0, int(config.ProxyIs), 3);
    c.proxyHost = config.ProxyHost;
    c.proxyPort = QString::number(config.ProxyPort);
    c.proxyUser = config.ProxyUser;
    c.proxyPassword = config.ProxyPassword;
    return c;
}
