#include "PortClients.h"

#include "QvxServer.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustomers.h"
#include "net/UIPTrading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

using namespace Qt::StringLiterals;


void connectTrading(TIPClientTrading &client, const QvxServer &server)
{
    client.Host = u"127.0.0.1"_s;
    client.Port = server.tradePort();
    client.Compress = true;
    client.SetConnected(true);
}

qint32 Answer::errorId() const
{
    return body.size() >= 4 ? qFromLittleEndian<qint32>(body.constData()) : -1;
}

Answer request(TIPClientTrading &client, int code, const QByteArray &body)
{
    Answer a;
    if (!client.SendData(code, body, a.code, a.body))
        a.code = 0;
    return a;
}

Answer login(TIPClientTrading &client, const QString &custId, const QString &password)
{
    TCustomerItem c;
    c.CustId = custId;
    c.password = PasswordDigest(password);
    return request(client, 306, c.encoded());
}
