// Fan-out under load: qvxserver with N quote streams (100 to 10,000) at 1,000
// quotes a second while M of the clients (100) place and close market orders
// from funded practice accounts. The baseline, in the same run, is the floor of
// this machine: a bare loop in a process of its own writing a frame of the same
// size at the same rate to the same number of sockets. Per N it prints the
// server's CPU (all threads, and its main thread alone), frames per client per
// second (the slowest client and the median), the order round trip p50/p99, the
// server's resident memory, the floor's CPU and the ratio of the two. The
// driver's own CPU is printed too: it must stay below the server's.
//
// Environment: QVX_LOAD_SECONDS (measured window, default 5), QVX_LOAD_SERVER
// (the qvxserver binary, default the build's), QVX_LOAD_ARGS (more server
// options, e.g. "--io-threads 0"), QVX_LOAD_TRADERS (M, default 100).
#include "BenchRatio.h"
#include "PortsFile.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "net/FrameDecoder.h"
#include "net/FrameEncoder.h"
#include "net/TradingPayload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int QuotesPerSecond = 1000;
constexpr int ReaderThreads = 4;
constexpr int KeepAliveEveryMs = 4000; // the quote port drops streams silent for 15 s
const QByteArray EndMarker = QByteArrayLiteral("SendOK");

double envNumber(const char *name, double fallback)
{
    bool ok = false;
    const double v = qEnvironmentVariable(name).toDouble(&ok);
    return ok && v > 0 ? v : fallback;
}

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double selfCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void raiseFileLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Stream readers on a few threads of their own, each with an epoll set: they
// count end markers (one a frame) per socket and keep the streams alive.
class ReaderPool
{
public:
    struct Stream
    {
        int fd = -1;
        std::atomic<quint64> frames{0};
        std::atomic<quint64> bytes{0};
        QByteArray tail; // the end of the last read, for a marker cut in two
    };

    ~ReaderPool() { stop(); }

    bool open(int port, int count)
    {
        m_streams.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const int fd = connectTo(port);
            if (fd < 0)
                return false;
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            m_streams.push_back(std::make_unique<Stream>());
            m_streams.back()->fd = fd;
        }
        for (int t = 0; t < ReaderThreads; ++t)
            m_threads.emplace_back([this, t] { run(t); });
        return true;
    }

    void stop()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
        m_threads.clear();
        for (auto &s : m_streams)
            ::close(s->fd);
        m_streams.clear();
    }

    std::vector<quint64> frames() const
    {
        std::vector<quint64> out;
        for (const auto &s : m_streams)
            out.push_back(s->frames.load(std::memory_order_relaxed));
        return out;
    }

    quint64 bytes() const
    {
        quint64 n = 0;
        for (const auto &s : m_streams)
            n += s->bytes.load(std::memory_order_relaxed);
        return n;
    }

private:
    void run(int part)
    {
        const int ep = epoll_create1(0);
        for (size_t i = size_t(part); i < m_streams.size(); i += ReaderThreads) {
            epoll_event e{};
            e.events = EPOLLIN;
            e.data.ptr = m_streams[i].get();
            epoll_ctl(ep, EPOLL_CTL_ADD, m_streams[i]->fd, &e);
        }
        std::vector<char> buffer(256 * 1024);
        epoll_event events[256];
        double lastKeepAlive = nowSeconds();
        while (!m_stop) {
            const int n = epoll_wait(ep, events, 256, 10);
            for (int i = 0; i < n; ++i)
                drain(*static_cast<Stream *>(events[i].data.ptr), buffer);
            if (nowSeconds() - lastKeepAlive > KeepAliveEveryMs / 1000.0) {
                lastKeepAlive = nowSeconds();
                for (size_t i = size_t(part); i < m_streams.size(); i += ReaderThreads)
                    ::send(m_streams[i]->fd, "\rSendOK", 7, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        ::close(ep);
    }

    static void drain(Stream &s, std::vector<char> &buffer)
    {
        for (;;) {
            const ssize_t got = ::recv(s.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (got <= 0)
                return;
            s.bytes.fetch_add(quint64(got), std::memory_order_relaxed);
            s.tail.append(buffer.data(), got);
            quint64 found = 0;
            qsizetype from = 0;
            for (qsizetype at; (at = s.tail.indexOf(EndMarker, from)) >= 0;
                 from = at + EndMarker.size())
                ++found;
            s.tail = s.tail.right(std::min<qsizetype>(EndMarker.size() - 1, s.tail.size() - from));
            s.frames.fetch_add(found, std::memory_order_relaxed);
        }
    }

    std::vector<std::unique_ptr<Stream>> m_streams;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stop{false};
};

// One trading connection on a blocking socket: a request is timed from its send
// to its answer; pushes on the way are skipped.
struct Trader
{
    int fd = -1;
    FrameDecoder decoder;
    QString id;
    quint32 correlation = 0;

    ~Trader()
    {
        if (fd >= 0)
            ::close(fd);
    }

    double roundTrip(int code, const QByteArray &body, QByteArray &answer)
    {
        const QByteArray payload =
            EncodeFrame(TradingPayload::build(++correlation, quint16(code), body), true);
        const double start = nowSeconds();
        ::send(fd, payload.constData(), size_t(payload.size()), MSG_NOSIGNAL);
        char buffer[65536];
        QByteArray frame;
        while (nowSeconds() - start < 5) {
            while (decoder.next(frame))
                if (frame.size() >= 6 &&
                    qFromLittleEndian<quint32>(frame.constData()) == correlation) {
                    answer = frame.mid(4);
                    return (nowSeconds() - start) * 1000;
                }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            decoder.append(QByteArrayView(buffer, got));
        }
        return 5000;
    }

    bool open(int port)
    {
        fd = connectTo(port);
        if (fd < 0)
            return false;
        timeval t{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        decoder.Compress = true;
        TCustomerItem form;
        form.FirstName = u"Load"_s;
        QByteArray answer;
        roundTrip(303, form.encoded(), answer);
        TCustomerItem account;
        qsizetype used = 0;
        if (!answer.startsWith("\x65\x00") ||
            !account.ReadObjectFromBuf(answer.constData() + 2, answer.size() - 2, used))
            return false;
        account.password = PasswordDigest(account.CustId);
        roundTrip(306, account.encoded(), answer);
        id = account.CustId;
        return answer.startsWith("\x67\x00");
    }

    // Opens a position and closes it again: the book stays small.
    void order(std::vector<double> &latencies)
    {
        TCustBillItem o;
        o.CustId = id;
        o.Symbol = u"USDJPY"_s;
        o.itype = 1;
        o.stype = u"MO"_s;
        o.Qty = 1;
        QByteArray answer;
        latencies.push_back(roundTrip(5201, o.encoded(), answer));
        TCustBillItem close;
        const QByteArray result = answer.mid(2);
        close.RefBillId = fromCp936(result.left(result.indexOf('\0')));
        latencies.push_back(roundTrip(5202, close.encoded(), answer));
    }
};

// /proc figures of a process (or one of its threads).
struct ProcStat
{
    static double cpuSeconds(const QString &statPath)
    {
        QFile stat(statPath);
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        // The fields after the command name, which may hold spaces.
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return f.size() > 12
                   ? double(f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK))
                   : 0;
    }
    static double rssMb(qint64 pid)
    {
        QFile status(u"/proc/%1/status"_s.arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        return 0;
    }
};

struct Figures
{
    double serverCpu = 0; // percent of one core
    double mainCpu = 0;
    double driverCpu = 0;
    double minFps = 0;
    double medianFps = 0;
    double p50 = 0;
    double p99 = 0;
    double rssMb = 0;
    double frameBytes = 0;
    double floorCpu = 0;
    double floorFps = 0;
    int orders = 0;
};

// Frames per second of the slowest and the median stream over the window.
void streamRates(const std::vector<quint64> &before, const std::vector<quint64> &after,
                 double seconds, Figures &f)
{
    std::vector<double> rates;
    for (size_t i = 0; i < before.size(); ++i)
        rates.push_back(double(after[i] - before[i]) / seconds);
    std::sort(rates.begin(), rates.end());
    f.minFps = rates.empty() ? 0 : rates.front();
    f.medianFps = rates.empty() ? 0 : rates[rates.size() / 2];
}

class ServerRun
{
public:
    ~ServerRun()
    {
        m_readers.stop();
        m_traders.clear();
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool start(int clients)
    {
        const QString ports = m_dir.filePath(u"ports.json"_s);
        const QString binary =
            qEnvironmentVariable("QVX_LOAD_SERVER", QStringLiteral(QVX_BIN_DIR) + u"/qvxserver"_s);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(binary,
                        QStringList{u"--trade-port"_s, u"0"_s, u"--tick-port"_s, u"0"_s,
                                    u"--data-port"_s, u"0"_s, u"--ports-file"_s, ports, u"--db"_s,
                                    u":memory:"_s, u"--quotes-per-second"_s,
                                    QString::number(QuotesPerSecond), u"--registrations-per-hour"_s,
                                    u"1000000"_s, u"--max-connections"_s, u"100000"_s} +
                            qEnvironmentVariable("QVX_LOAD_ARGS").split(u' ', Qt::SkipEmptyParts));
        const QJsonObject o = ReadPortsFile(ports);
        if (o.isEmpty())
            return false;
        const int traders = std::min(clients, int(envNumber("QVX_LOAD_TRADERS", 100)));
        for (int i = 0; i < traders; ++i) {
            m_traders.push_back(std::make_unique<Trader>());
            if (!m_traders.back()->open(o.value(u"trade"_s).toInt()))
                return false;
        }
        return m_readers.open(o.value(u"tick"_s).toInt(), clients);
    }

    // Orders round robin, each trader about once a second, over the window.
    void measure(double seconds, Figures &f)
    {
        QThread::msleep(1000); // the streams settle after the connecting
        const QString stat = u"/proc/%1/stat"_s.arg(m_process.processId());
        const QString mainStat = u"/proc/%1/task/%1/stat"_s.arg(m_process.processId());
        const double cpu0 = ProcStat::cpuSeconds(stat);
        const double main0 = ProcStat::cpuSeconds(mainStat);
        const double self0 = selfCpuSeconds();
        const std::vector<quint64> frames0 = m_readers.frames();
        const quint64 bytes0 = m_readers.bytes();
        const double start = nowSeconds();
        std::vector<double> latencies;
        const double gap = 1.0 / double(m_traders.size());
        for (size_t i = 0; nowSeconds() - start < seconds; ++i) {
            m_traders[i % m_traders.size()]->order(latencies);
            const double due = start + double(i + 1) * gap;
            while (nowSeconds() < due)
                QThread::usleep(200);
        }
        const double wall = nowSeconds() - start;
        const std::vector<quint64> frames1 = m_readers.frames();
        f.serverCpu = 100 * (ProcStat::cpuSeconds(stat) - cpu0) / wall;
        f.mainCpu = 100 * (ProcStat::cpuSeconds(mainStat) - main0) / wall;
        f.driverCpu = 100 * (selfCpuSeconds() - self0) / wall;
        f.rssMb = ProcStat::rssMb(m_process.processId());
        streamRates(frames0, frames1, wall, f);
        quint64 sent = 0;
        for (size_t i = 0; i < frames0.size(); ++i)
            sent += frames1[i] - frames0[i];
        f.frameBytes = sent ? double(m_readers.bytes() - bytes0) / double(sent) : 0;
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&latencies](double q) {
            return latencies.empty() ? 0 : latencies[size_t(q * double(latencies.size() - 1))];
        };
        f.p50 = at(0.5);
        f.p99 = at(0.99);
        f.orders = int(latencies.size());
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    std::vector<std::unique_ptr<Trader>> m_traders;
    ReaderPool m_readers;
};

// The floor: a child process of this program (--floor) that accepts the
// connections and writes one frame to each in turn at the server's rate.
int runFloorWriter(int clients, double seconds, int frameBytes, int intervalMs)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::listen(listener, 4096) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&a), &length) != 0)
        return 1;
    std::printf("%d\n", ntohs(a.sin_port));
    std::fflush(stdout);
    std::vector<int> fds;
    while (int(fds.size()) < clients) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            return 1;
        const int one = 1;
        const int buffer = 64 * 1024; // as the quote port sets it
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        fds.push_back(fd);
    }
    const QByteArray frame = QByteArray(frameBytes - EndMarker.size(), 'x') + EndMarker;
    const double start = nowSeconds();
    double cpu0 = selfCpuSeconds();
    double measuredFrom = start;
    for (int round = 0; nowSeconds() - start < seconds + 1; ++round) {
        if (round == 1000 / intervalMs) { // one second of warming up
            cpu0 = selfCpuSeconds();
            measuredFrom = nowSeconds();
        }
        for (const int fd : fds)
            ::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        const double due = start + double(round + 1) * intervalMs / 1000.0;
        while (nowSeconds() < due)
            QThread::usleep(100);
    }
    std::printf("%.2f\n", 100 * (selfCpuSeconds() - cpu0) / (nowSeconds() - measuredFrom));
    std::fflush(stdout);
    return 0;
}

bool measureFloor(int clients, double seconds, Figures &f)
{
    const int intervalMs = std::clamp(int(1000 / std::max(1.0, f.medianFps)), 10, 100);
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(),
                 {u"--floor"_s, QString::number(clients), QString::number(seconds),
                  QString::number(std::max(16, int(f.frameBytes))), QString::number(intervalMs)});
    if (!writer.waitForReadyRead(10000))
        return false;
    const int port = writer.readLine().trimmed().toInt();
    ReaderPool readers;
    if (!readers.open(port, clients))
        return false;
    QThread::msleep(1000);
    const std::vector<quint64> frames0 = readers.frames();
    const double start = nowSeconds();
    writer.waitForFinished(int(seconds * 1000) + 20000);
    Figures floor;
    streamRates(frames0, readers.frames(), nowSeconds() - start, floor);
    f.floorFps = floor.medianFps;
    f.floorCpu = writer.readAllStandardOutput().trimmed().toDouble();
    return true;
}

std::vector<std::pair<int, Figures>> results;

void BM_Fanout(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const double seconds = envNumber("QVX_LOAD_SECONDS", 5);
    Figures f;
    for (auto _ : state) {
        {
            ServerRun run;
            if (!run.start(clients)) {
                state.SkipWithError("the server did not take the clients");
                return;
            }
            run.measure(seconds, f);
        }
        if (!measureFloor(clients, seconds, f)) {
            state.SkipWithError("the floor did not run");
            return;
        }
    }
    state.counters["server_cpu_pct"] = f.serverCpu;
    state.counters["floor_cpu_pct"] = f.floorCpu;
    state.counters["min_fps"] = f.minFps;
    state.counters["p99_ms"] = f.p99;
    results.emplace_back(clients, f);
}

BENCHMARK(BM_Fanout)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(1)->UseRealTime();

void printTable()
{
    std::printf("\n%7s %8s %8s %8s %7s %7s %7s %7s %7s %8s %8s %7s %7s %6s\n", "clients",
                "srv_cpu%", "main%", "driver%", "fps_min", "fps_med", "p50_ms", "p99_ms", "orders",
                "rss_mb", "frame_b", "floor%", "flr_fps", "ratio");
    for (const auto &[n, f] : results) {
        // The server's CPU per frame delivered against the floor's per frame written.
        const double ratio = f.floorCpu > 0 && f.floorFps > 0 && f.medianFps > 0
                                 ? (f.serverCpu / f.medianFps) / (f.floorCpu / f.floorFps)
                                 : 0;
        std::printf("%7d %8.1f %8.1f %8.1f %7.1f %7.1f %7.2f %7.2f %7d %8.1f %8.0f %7.1f %7.1f "
                    "%6.2f\n",
                    n, f.serverCpu, f.mainCpu, f.driverCpu, f.minFps, f.medianFps, f.p50, f.p99,
                    f.orders, f.rssMb, f.frameBytes, f.floorCpu, f.floorFps, ratio);
    }
}

} // namespace

int main(int argc, char **argv)
{
    raiseFileLimit();
    if (argc == 6 && std::strcmp(argv[1], "--floor") == 0)
        return runFloorWriter(std::atoi(argv[2]), std::atof(argv[3]), std::atoi(argv[4]),
                              std::atoi(argv[5]));
    QCoreApplication app(argc, argv);
    const int status = runWithRatios(argc, argv, {});
    printTable();
    return status;
}
