#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QvxServer;
class TIPClientTrading;

// Runs the event loop until done() holds or ms pass; the result of done().
bool waitUntil(const std::function<bool()> &done, int ms = 5000);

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
