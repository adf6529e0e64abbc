#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// qvxserver as a process for the benches: kernel-picked ports, a database in a
// temporary directory under the build tree, operator commands on its input.
class BenchServer
{
public:
    ~BenchServer();
    bool start(const QStringList &extraArguments);
    // Sends one operator command and gives its answer line.
    QString command(const QString &line);
    // Resident and peak resident memory of the process, in MiB.
    double rssMb() const { return statusMb("VmRSS:"); }
    double peakMb() const { return statusMb("VmHWM:"); }

    int trade = 0;
    int tick = 0;
    int data = 0;

private:
    double statusMb(const char *field) const;

    QTemporaryDir m_dir{QStringLiteral(QVX_BENCH_DIR) + QStringLiteral("/server-XXXXXX")};
    QProcess m_process;
};
