#pragma once

#include <QString>
#include <QStringList>

class TClientConfig;
class TSoftDistribution;

// What the login dialog starts with, from the remembered choices and the
// descriptor; the dialog only copies it into its controls.
struct LoginChoices
{
    static QStringList LanguageItems(); // "English", "简体中文", "繁體中文"
    // The language item of a remembered language text; "简体中文" when it is none.
    static int LanguageIndex(const QString &languageName);
    // The language file word of an item: "Simplified", "Traditional", else "English".
    static QString LanguageWord(int index);
    // "自动选择" and then the descriptor's non-empty server names in order.
    static QStringList ServerItems(const TSoftDistribution &distribution);

    static LoginChoices From(const TClientConfig &config, const TSoftDistribution &distribution);

    int languageIndex = 1;
    QStringList servers;
    int serverIndex = 0; // the remembered index when the list has it, else 0
    int accountType = 0;
    int netLine = 0;
    QStringList users;
    QString user; // the remembered user when it is in the list, else empty
    int proxyKind = 0;
    QString proxyHost;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
};
