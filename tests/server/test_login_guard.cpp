// Logins and registrations that cannot be farmed: back-off per address and per
// account, one login in flight per connection, registrations per address.
#include "LoginGuard.h"
#include "PortClients.h"
#include "QvxServer.h"
#include "WaitFor.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustomers.h"
#include "net/ErrorIds.h"
#include "net/FrameSplitter.h"
#include "net/TradingPayload.h"
#include "net/UIPTrading.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ServerOptions guarded(int registrationsPerHour = 20)
{
    ServerOptions o;
    o.tradePort = o.tickPort = o.dataPort = 0;
    o.dbFile = u":memory:"_s;
    o.demoAccount = u"8001"_s;
    o.registrationsPerHour = registrationsPerHour;
    return o;
}

QByteArray loginFrame(quint32 correlation, const QString &password)
{
    TCustomerItem c;
    c.CustId = u"8001"_s;
    c.password = PasswordDigest(password);
    QByteArray payload = TradingPayload::build(correlation, 306, c.encoded());
    CompressStream(payload, 2);
    return payload + "SendOK";
}

} // namespace

TEST(LoginGuard, FailuresBackOffDoublingAfterTheFreeOnes)
{
    LoginGuard guard;
    const QString address = u"10.0.0.1"_s;
    for (int i = 0; i < LoginGuard::FreeFailures; ++i) {
        EXPECT_EQ(guard.delayMs(address, u"8001"_s), 0) << i;
        guard.failed(address, u"8001"_s);
    }
    // Then 1 s, 2 s, 4 s, ... up to 30 s, measured from the last failure.
    for (const qint64 expected : {1000, 2000, 4000, 8000, 16000, 30000, 30000}) {
        const qint64 delay = guard.delayMs(address, u"8001"_s);
        EXPECT_LE(delay, expected);
        EXPECT_GT(delay, expected - 500);
        guard.failed(address, u"8001"_s);
    }
    // The account waits from any address, the address for any account.
    EXPECT_GT(guard.delayMs(u"10.0.0.2"_s, u"8001"_s), 0);
    EXPECT_GT(guard.delayMs(address, u"8002"_s), 0);
    guard.succeeded(u"8001"_s);
    EXPECT_EQ(guard.delayMs(u"10.0.0.2"_s, u"8001"_s), 0);
    EXPECT_GT(guard.delayMs(address, u"8001"_s), 0);
    EXPECT_TRUE(guard.listText().contains(address));
    EXPECT_EQ(guard.clear(address), 1);
    EXPECT_EQ(guard.delayMs(address, u"8001"_s), 0);
    EXPECT_EQ(guard.listText(), u"none"_s);
}

TEST(LoginGuard, RegistrationsPerAddressAreCounted)
{
    LoginGuard guard(2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(guard.mayRegister(u"10.0.0.1"_s));
        guard.registered(u"10.0.0.1"_s);
    }
    EXPECT_FALSE(guard.mayRegister(u"10.0.0.1"_s));
    EXPECT_TRUE(guard.mayRegister(u"10.0.0.2"_s));
    EXPECT_TRUE(guard.listText().contains(u"registrations 10.0.0.1"_s));
    EXPECT_EQ(guard.clear(u"*"_s), 1);
    EXPECT_TRUE(guard.mayRegister(u"10.0.0.1"_s));
}

TEST(LoginGuard, WrongPasswordsWaitAndTheRightOneStillLogsInAfterwards)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(guarded(), error)) << error.toStdString();
    TIPClientTrading client;
    connectTrading(client, server);
    for (int i = 0; i < LoginGuard::FreeFailures; ++i)
        ASSERT_EQ(login(client, u"8001"_s, u"wrong"_s).errorId(), ErrorIds::WrongPassword);
    EXPECT_TRUE(server.command(u"blocks"_s).contains(u"account 8001 failures 5"_s));
    // The next attempt is checked only after the first delay, right or wrong.
    QElapsedTimer waited;
    waited.start();
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    EXPECT_GE(waited.elapsed(), LoginGuard::FirstDelayMs - 100);
    // The success clears the account, the address keeps its failures.
    EXPECT_FALSE(server.command(u"blocks"_s).contains(u"account"_s));
    EXPECT_TRUE(server.command(u"blocks"_s).contains(u"address 127.0.0.1"_s));
    EXPECT_EQ(server.command(u"unblock *"_s), u"ok 1 cleared"_s);
    EXPECT_EQ(server.command(u"blocks"_s), u"ok none"_s);
}

TEST(LoginGuard, OneLoginInFlightPerConnection)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(guarded(), error)) << error.toStdString();
    QTcpSocket peer;
    peer.connectToHost(u"127.0.0.1"_s, quint16(server.tradePort()));
    ASSERT_TRUE(peer.waitForConnected(2000));
    peer.write(loginFrame(1, u"wrong"_s) + loginFrame(2, u"wrong"_s));
    FrameSplitter splitter;
    QList<QPair<quint32, qint32>> answers; // correlation, error id
    ASSERT_TRUE(WaitFor([&] {
        splitter.append(peer.readAll());
        QByteArray body;
        while (splitter.next(body) && DecompressStream(body) && body.size() >= 10)
            answers.append({qFromLittleEndian<quint32>(body.constData()),
                            qFromLittleEndian<qint32>(body.constData() + 6)});
        return answers.size() == 2;
    }));
    // The second is refused at once, unchecked; the first gets its own answer.
    EXPECT_EQ(answers.at(0), qMakePair(2u, qint32(ErrorIds::OperationRefused)));
    EXPECT_EQ(answers.at(1), qMakePair(1u, qint32(ErrorIds::WrongPassword)));
}

TEST(LoginGuard, RegistrationsBeyondTheHourlyLimitAreRefused)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(guarded(2), error)) << error.toStdString();
    TIPClientTrading client;
    connectTrading(client, server);
    TCustomerItem form;
    form.FirstName = u"Limit"_s;
    EXPECT_EQ(request(client, 303, form.encoded()).code, 101);
    EXPECT_EQ(request(client, 303, form.encoded()).code, 101);
    const Answer third = request(client, 303, form.encoded());
    EXPECT_EQ(third.code, 102);
    EXPECT_EQ(third.errorId(), ErrorIds::NewAccountFailed);
    EXPECT_EQ(server.command(u"unblock 127.0.0.1"_s), u"ok 1 cleared"_s);
    EXPECT_EQ(request(client, 303, form.encoded()).code, 101);
}
