// Requests carried through real proxies to a scripted peer.
#include "ProxyProcess.h"
#include "ScriptedPeer.h"
#include "net/UIPTrading.h"

#include <QFile>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString ProxyUser = u"qvxproxy"_s;
const QString ProxyPassword = u"Px-7f3k9q"_s;

const QString TinyproxyConfig = uR"(Port %PORT%
Listen 127.0.0.1
Timeout 60
Allow 127.0.0.1
BasicAuth qvxproxy Px-7f3k9q
LogLevel Info
LogFile "%DIR%/tinyproxy.log"
)"_s;

const QString DanteConfig = uR"(logoutput: %DIR%/danted.log
internal: 127.0.0.1 port = %PORT%
external: 127.0.0.1
clientmethod: none
socksmethod: username none
user.privileged: root
user.unprivileged: nobody
client pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
}
socks pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
  command: connect
  socksmethod: username
}
socks pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
  command: connect
  socksmethod: none
}
)"_s;

// Answers each request with its code + 100 and the same body.
void answerEverything(ScriptedPeer &peer)
{
    peer.onPayload = [&peer](const QByteArray &payload) {
        QByteArray answer = payload;
        qToLittleEndian<quint16>(quint16(qFromLittleEndian<quint16>(payload.constData() + 4) + 100),
                                 answer.data() + 4);
        peer.sendPayload(answer);
    };
}

bool roundTrip(quint8 kind, int proxyPort, const QString &user, const QString &password)
{
    ScriptedPeer peer;
    answerEverything(peer);
    TIPClientTrading channel;
    channel.Host = u"127.0.0.1"_s;
    channel.Port = peer.port();
    channel.Compress = true;
    channel.ProxyKind = kind;
    channel.ProxyHost = u"127.0.0.1"_s;
    channel.ProxyPort = proxyPort;
    channel.ProxyUser = user;
    channel.ProxyPassword = password;
    int code = 0;
    QByteArray body;
    const bool ok = channel.SendData(5201, "through the proxy", code, body);
    return ok && code == 5301 && body == "through the proxy" && peer.connections == 1;
}

// Dante checks user names and passwords against the system's accounts.
bool ensureProxyAccount()
{
    if (::getuid() != 0)
        return false;
    QProcess::execute(u"useradd"_s, {u"-M"_s, u"-s"_s, u"/usr/sbin/nologin"_s, ProxyUser});
    QProcess chpasswd;
    chpasswd.start(u"chpasswd"_s, {});
    chpasswd.waitForStarted();
    chpasswd.write((ProxyUser + u':' + ProxyPassword + u'\n').toUtf8());
    chpasswd.closeWriteChannel();
    return chpasswd.waitForFinished() && chpasswd.exitCode() == 0;
}

} // namespace

TEST(Proxies, HttpTunnelWithBasicAuthentication)
{
    ProxyProcess proxy;
    ASSERT_TRUE(proxy.start(u"tinyproxy"_s, {u"-d"_s, u"-c"_s, u"%CONFIG%"_s}, u"tinyproxy.conf"_s,
                            TinyproxyConfig))
        << proxy.output().toStdString();
    EXPECT_TRUE(roundTrip(TIPClientBase::ProxyHttp, proxy.port(), ProxyUser, ProxyPassword));
    EXPECT_FALSE(roundTrip(TIPClientBase::ProxyHttp, proxy.port(), ProxyUser, u"wrong"_s));
}

class DanteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(proxy.start(u"danted"_s, {u"-f"_s, u"%CONFIG%"_s, u"-N"_s, u"1"_s},
                                u"danted.conf"_s, DanteConfig))
            << proxy.output().toStdString();
    }
    ProxyProcess proxy;
};

TEST_F(DanteTest, Socks4)
{
    EXPECT_TRUE(roundTrip(TIPClientBase::ProxySocks4, proxy.port(), u"trader"_s, QString()));
}

TEST_F(DanteTest, Socks5WithoutAuthentication)
{
    EXPECT_TRUE(roundTrip(TIPClientBase::ProxySocks5, proxy.port(), QString(), QString()));
}

TEST_F(DanteTest, Socks5WithUserAndPassword)
{
    if (!ensureProxyAccount())
        GTEST_SKIP() << "needs root to add the proxy's system account " << ProxyUser.toStdString();
    EXPECT_TRUE(roundTrip(TIPClientBase::ProxySocks5, proxy.port(), ProxyUser, ProxyPassword));
    EXPECT_FALSE(roundTrip(TIPClientBase::ProxySocks5, proxy.port(), ProxyUser, u"wrong"_s));
}
