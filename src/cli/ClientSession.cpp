#include "cli/ClientSession.h"

#include "app/UAppDM.h"
#include "cli/CliArgs.h"
#include "foundation/ToolsPaths.h"
#include "foundation/UClientConfig.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"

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

} // namespace

ClientSession::ClientSession(const CliArgs &args) : m_args(args) {}

ClientSession::~ClientSession() = default;

bool ClientSession::open(QString &error)
{
    LaunchMode mode;
    mode.DebugMode = m_args.flag(u"debug"_s) || m_args.has(u"host"_s);
    const QString dir = m_args.value(u"dir"_s, AppDir());
    m_dm = std::make_unique<TAppDM>(dir, mode);
    if (!applyServer(error) || !applyProxy(error))
        return false;
    if (m_args.has(u"lang"_s)) {
        const QString lang = m_args.value(u"lang"_s);
        if (lang != u"Simplified"_s && lang != u"Traditional"_s && lang != u"English"_s) {
            error = u"--lang takes Simplified, Traditional or English"_s;
            return false;
        }
        m_dm->Resources->FileName = LanguageFileName(dir, lang);
        m_dm->Resources->LoadFromFile();
    }
    bool ok = true;
    m_dm->Trading->RequestTimeout = m_args.integer(u"timeout"_s, TAppDM::RequestTimeoutMs, &ok);
    if (!ok || m_dm->Trading->RequestTimeout <= 0) {
        error = u"--timeout takes milliseconds"_s;
        return false;
    }
    return true;
}

bool ClientSession::applyServer(QString &error)
{
    if (!m_args.has(u"host"_s))
        return true;
    TClientConfig &config = *m_dm->ClientConfig;
    bool ok1 = true, ok2 = true, ok3 = true;
    config.QVX_Host = m_args.value(u"host"_s);
    config.Trade_Port = m_args.integer(u"trade-port"_s, config.Trade_Port, &ok1);
    config.Tick_Port = m_args.integer(u"tick-port"_s, config.Tick_Port, &ok2);
    config.TickCenter_Host = m_args.value(u"data-host"_s, config.QVX_Host);
    config.TickCenter_Port = m_args.integer(u"data-port"_s, config.TickCenter_Port, &ok3);
    if (!ok1 || !ok2 || !ok3) {
        error = u"ports are whole numbers"_s;
        return false;
    }
    return true;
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
    return true;
}

QString ClientSession::password() const
{
    if (m_args.has(u"password"_s))
        return m_args.value(u"password"_s);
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
    bool ok = true;
    m_line = m_args.integer(u"line"_s, 0, &ok);
    if (!ok || m_line < 0 || m_line > 2) {
        error = u"--line takes 0, 1 or 2"_s;
        return Usage;
    }
    const quint8 accountType = m_args.flag(u"live"_s) ? 1 : 0;
    if (!m_dm->ConnectAndLogin(user, password(), accountType, m_line, m_server, error))
        return m_dm->Trading->IsConnected() ? Refused : Unreachable;
    if (load && !m_dm->LoadAccountData(error))
        return m_dm->Trading->LastRequestAnswered() ? Refused : Unreachable;
    return Ok;
}
