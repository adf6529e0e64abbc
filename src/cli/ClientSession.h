#pragma once

#include <QString>
#include <memory>

class CliArgs;
class QTextStream;
class TAppDM;

// One terminal session of qvxcli: the data module set up from the common options
// (installation directory, debug mode, explicit server, proxy, language, time-out),
// the login and the account load.
class ClientSession final
{
public:
    enum Exit
    {
        Ok = 0,
        Refused = 1,     // the server said no
        Usage = 2,       // bad options or input
        Unreachable = 2, // no connection, or no answer in time: same code, other reason
        Unknown = 3,     // an order was sent and its answer never came
    };

    explicit ClientSession(const CliArgs &args);
    ~ClientSession();

    // Sets up the data module; false with a usage error.
    bool open(QString &error);
    // Logs in (and loads the account unless told not to). On failure returns the
    // exit code: Refused when the server said no, else Unreachable.
    int login(QString &error, bool load = true);

    TAppDM &dm() const { return *m_dm; }
    // "host:port" of the trading server in use, for messages about it.
    QString tradeServer() const;
    // The language of a locale name as LC_ALL or LANG give it: zh_TW and zh_HK are
    // Traditional, other zh Simplified, anything else English.
    static QString LanguageOfLocale(const QString &locale);
    int serverNumber() const { return m_server; }
    int line() const { return m_line; }

private:
    bool applyServer(QString &error);
    bool applyProxy(QString &error);
    bool applyLanguage(const QString &dir, QString &error);
    QString password() const;

    const CliArgs &m_args;
    std::unique_ptr<TAppDM> m_dm;
    int m_server = 0;
    int m_line = 0;
};
