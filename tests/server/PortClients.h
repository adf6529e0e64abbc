#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QvxServer;
class TIPClientTrading;


// A trading channel to server's trading port, as the terminal opens it.
void connectTrading(TIPClientTrading &client, const QvxServer &server);

// Request and answer on the trading channel; code 0 when nothing came back.
struct Answer
{
    int code = 0;
    QByteArray body;
    qint32 errorId() const; // the 4-byte error id of a refusal
};
Answer request(TIPClientTrading &client, int code, const QByteArray &body);
// Logs custId in with the digest of password.
Answer login(TIPClientTrading &client, const QString &custId, const QString &password);
