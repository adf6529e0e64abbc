#include "cli/ClientSession.h"

#include "cli/CliArgs.h"
#include "foundation/IniFile.h"
#include "foundation/ToolsPaths.h"
#include "foundation/ToolsTime.h"
#include "foundation/UClientConfig.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "quotes/UTickContainer.h"
#include "session/UAppDM.h"

#include <QTextStream>
#include <QUrl>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Reads a line from the terminal without echoing it.
QString promptPassword()
{
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    termios old{};
    const bool tty = ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (tty)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fputs("\n", stderr);
    return line;
}

// Any local user can read a process's command line.
void warnVisible(const char *what, const char *instead)
{
    std::fprintf(stderr,
                 "qvxcli: warning: %s on the command line is visible to every user of this "
                 "machine; use %s instead\n",
                 what, instead);
}

} // namespace

ClientSession::ClientSession(const CliArgs &args) : m_args(args) {}

ClientSession::~ClientSession() = default;

bool ClientSession::open(QString &error)
{
    LaunchMode mode;
    mode.DebugMode = m_args.flag(u"debug"_s) || m_args.has(u"host"_s);
    const QString dir = m_args.value(u"dir"_s, AppDir());
    m_dm = std::make_unique<TAppDM>(dir, mode);
    if (!applyServer(error) || !applyProxy(error) || !applyLanguage(dir, error))
        return false;
    int timeout = TAppDM::RequestTimeoutMs;
    if (!m_args.integer(u"timeout"_s, 1, 3600000, timeout, error))
        return false;
    m_dm->Trading->RequestTimeout = timeout;
    return true;
}

QString ClientSession::LanguageOfLocale(const QString &locale)
{
    const QString name = locale.toLower();
    if (name.startsWith(u"zh_tw"_s) || name.startsWith(u"zh_hk"_s))
        return u"Traditional"_s;
    if (name.startsWith(u"zh"_s))
        return u"Simplified"_s;
    return u"English"_s;
}

bool ClientSession::applyLanguage(const QString &dir, QString &error)
{
    QString lang = m_args.value(u"lang"_s);
    if (m_args.has(u"lang"_s) && lang != u"Simplified"_s && lang != u"Traditional"_s &&
        lang != u"English"_s) {
        error = u"--lang takes Simplified, Traditional or English"_s;
        return false;
    }
    // --lang, else the language remembered in user.cfg, else the environment's.
    if (lang.isEmpty() && IniFile(JoinPath({dir, u"user.cfg"_s}))
                              .readString(u"userConfig"_s, u"SYSResourceFile"_s)
                              .isEmpty()) {
        QString locale = qEnvironmentVariable("LC_ALL");
        if (locale.isEmpty())
            locale = qEnvironmentVariable("LANG");
        lang = LanguageOfLocale(locale);
    }
    if (lang.isEmpty())
        return true;
    m_dm->Resources->FileName = LanguageFileName(dir, lang);
    m_dm->Resources->LoadFromFile();
    return true;
}

bool ClientSession::applyServer(QString &error)
{
    if (!m_args.has(u"host"_s))
        return true;
    TClientConfig &config = *m_dm->ClientConfig;
    config.QVX_Host = m_args.value(u"host"_s);
    config.TickCenter_Host = m_args.value(u"data-host"_s, config.QVX_Host);
    return m_args.integer(u"trade-port"_s, 1, 65535, config.Trade_Port, error) &&
           m_args.integer(u"tick-port"_s, 1, 65535, config.Tick_Port, error) &&
           m_args.integer(u"data-port"_s, 1, 65535, config.TickCenter_Port, error);
}

QString ClientSession::tradeServer() const
{
    const TIPClientTrading &channel = m_dm->Trading->Channel();
    return u"%1:%2"_s.arg(channel.Host).arg(channel.Port);
}

bool ClientSession::applyProxy(QString &error)
{
    if (!m_args.has(u"proxy"_s))
        return true;
    const QUrl url(m_args.value(u"proxy"_s), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const int kind = scheme == u"http"_s     ? 1
                     : scheme == u"socks4"_s ? 2
                     : scheme == u"socks5"_s ? 3
                                             : 0;
    if (kind == 0 || url.host().isEmpty() || url.port() <= 0) {
        error = u"--proxy takes http://, socks4:// or socks5:// with a host and a port"_s;
        return false;
    }
    TClientConfig &config = *m_dm->ClientConfig;
    config.ProxyIs = kind;
    config.ProxyHost = url.host();
    config.ProxyPort = url.port();
    config.ProxyUser = url.userName();
    config.ProxyPassword = url.password();
    if (!url.password().isEmpty())
        warnVisible("the --proxy password", "QVX_PROXY_PASSWORD");
    else if (const QByteArray env = qgetenv("QVX_PROXY_PASSWORD"); !env.isNull())
        config.ProxyPassword = QString::fromLocal8Bit(env);
    return true;
}

QString ClientSession::password() const
{
    if (m_args.has(u"password"_s)) {
        warnVisible("--password", "QVX_PASSWORD (or the prompt)");
        return m_args.value(u"password"_s);
    }
    const QByteArray fromEnv = qgetenv("QVX_PASSWORD");
    return fromEnv.isNull() ? promptPassword() : QString::fromLocal8Bit(fromEnv);
}

int ClientSession::login(QString &error, bool load)
{
    const QString user = m_args.value(u"user"_s);
    if (user.isEmpty()) {
        error = u"--user is needed"_s;
        return Usage;
    }
    if (!m_args.integer(u"line"_s, 0, 2, m_line, error))
        return Usage;
    const quint8 accountType = m_args.flag(u"live"_s) ? 1 : 0;
    if (!m_dm->ConnectAndLogin(user, password(), accountType, m_line, m_server, error)) {
        if (m_dm->Trading->IsConnected())
            return Refused;
        error = u"%1 (%2)"_s.arg(error.simplified(), tradeServer());
        return Unreachable;
    }
    if (load && !m_dm->LoadAccountData(error)) {
        if (m_dm->Trading->LastRequestAnswered())
            return Refused;
        error = u"%1 (%2)"_s.arg(error.simplified(), tradeServer());
        return Unreachable;
    }
    // Quote times on the server's clock, like bars and trade times.
    m_dm->Ticks->ZoneFrom = LocalZoneHours();
    m_dm->Ticks->ZoneTo = m_dm->SysParams->ServerTimeZone();
    return Ok;
}
