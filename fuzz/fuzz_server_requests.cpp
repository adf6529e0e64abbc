// qvxserver's request handling in-process: a practice server with one account
// ("8001", in memory) and a trading channel to it. The first byte's bit 0 logs
// the account in first; then each message is a 16-bit code, a 16-bit length and
// the body, sent as a request whose answer is awaited. Every request must be
// answered, and the server must keep serving: a ping ends every input.
#include "FuzzSupport.h"
#include "QvxServer.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustomers.h"
#include "net/MessageCodes.h"
#include "net/UIPTrading.h"

namespace {

// Long enough for a sanitized server on a loaded machine; a hang still ends the run.
constexpr int AnswerWaitMs = 15000;
constexpr int LoginCode = 306;

QvxServer &server()
{
    static QvxServer *s = [] {
        auto *started = new QvxServer;
        ServerOptions options;
        options.tradePort = options.tickPort = options.dataPort = 0;
        options.dbFile = QStringLiteral(":memory:");
        options.demoAccount = QStringLiteral("8001");
        options.quotesPerSecond = 0;
        QString error;
        if (!started->start(options, error))
            fuzz::fail("the server does not start");
        return started;
    }();
    return *s;
}

void connectTo(TIPClientTrading &channel)
{
    channel.Host = QStringLiteral("127.0.0.1");
    channel.Port = server().tradePort();
    channel.Compress = true;
    channel.Timeout = AnswerWaitMs;
    channel.SetConnected(true);
}

// False when the request got no answer because the server closed the session.
bool ask(TIPClientTrading &channel, int code, const QByteArray &body)
{
    int answerCode = 0;
    QByteArray answer;
    if (channel.SendData(code, body, answerCode, answer))
        return true;
    if (channel.IsConnected())
        fuzz::fail("a request got no answer");
    return false;
}

void ping(TIPClientTrading &channel)
{
    if (!ask(channel, MessageCodes::Ping, QByteArray(TIPClientTrading::TestBodySize, 0)))
        fuzz::fail("the server closed a session that only pinged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    TIPClientTrading channel;
    connectTo(channel);
    bool alive = true;
    if (in.byte() & 1) {
        TCustomerItem login;
        login.CustId = QStringLiteral("8001");
        login.password = PasswordDigest(QStringLiteral("8001"));
        alive = ask(channel, LoginCode, login.encoded());
    }
    while (alive && !in.atEnd()) {
        const quint16 code = in.u16();
        alive = ask(channel, code, in.chunk());
    }
    // A session the server closed may end early; the server must still serve.
    TIPClientTrading fresh;
    if (!alive)
        connectTo(fresh);
    ping(alive ? channel : fresh);
    return 0;
}
