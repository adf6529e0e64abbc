#pragma once

#include <QObject>

class QSocketNotifier;
class QvxServer;

// Operator commands on standard input, one per line, each answered with one line
// on standard output. End of input is not a quit: a server started in the
// background keeps running.
class AdminChannel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdminChannel)

public:
    explicit AdminChannel(QvxServer &server, QObject *parent = nullptr);
    ~AdminChannel() override;

private:
    void onReadable();

    QvxServer &m_server;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
};
