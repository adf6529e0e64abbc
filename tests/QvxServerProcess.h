#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// qvxserver on kernel-picked ports in a temporary directory, with the practice
// account 8001 (password 8001), taking operator commands on its standard input.
class QvxServerProcess
{
public:
    // extraArguments go to qvxserver after the usual ones (a switch such as --no-alerts).
    explicit QvxServerProcess(int quotesPerSecond = 20, const QStringList &extraArguments = {});
    ~QvxServerProcess();

    bool started() const { return tradePort > 0; }
    // Sends one operator command and returns its answer line.
    QString command(const QString &line);
    // Writes CntConfig.ini into dir so that a DEBUG start logs in to this server.
    void writeDebugConfig(const QString &dir) const;
    qint64 pid() const { return m_process.processId(); }
    // Ends the server at once, as a crash would; its clients see their lines drop.
    void kill();
    // Starts it again on the same ports with the same database; false when it
    // did not come up.
    bool restart();

    int tradePort = 0;
    int tickPort = 0;
    int dataPort = 0;

private:
    bool start(int trade, int tick, int data);

    int m_quotesPerSecond;
    QStringList m_extraArguments;
    QTemporaryDir m_dir;
    QProcess m_process;
};
