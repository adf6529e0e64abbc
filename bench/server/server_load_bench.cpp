// Load on qvxserver: N clients (1, 10, 100) logged in, each with a quote stream
// from a market of 1,000 quotes a second, while orders go round trip. Reports the
// quotes delivered per second, the order round trip (median and 99th percentile),
// and the server process's CPU share and memory. The baseline is the ping round
// trip on the same connections: framing and transport without the order work.
#include "BenchRatio.h"
#include "PortsFile.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "net/FrameDecoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int QuotesPerSecond = 1000;
constexpr int Iterations = 300;

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the quote records that arrive on one quote connection.
struct QuoteReader
{
    QTcpSocket socket;
    FrameDecoder decoder;
    qint64 records = 0;

    void open(int port)
    {
        decoder.Compress = true;
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            decoder.append(socket.readAll());
            QByteArray payload;
            while (decoder.next(payload))
                records += (payload.size() - 5) / 45;
        });
        socket.connectToHost(u"127.0.0.1"_s, quint16(port));
        socket.waitForConnected(5000);
    }
};

// One trading connection driven by hand: a request is timed from its send to
// its answer. The terminal's channel waits in 10 ms slices, which would hide the
// server's own time.
struct Trader
{
    QTcpSocket socket;
    FrameDecoder decoder;
    QString id;
    quint32 correlation = 0;

    bool open(int port)
    {
        decoder.Compress = true;
        socket.connectToHost(u"127.0.0.1"_s, quint16(port));
        return socket.waitForConnected(5000);
    }

    // Milliseconds to the answer (5000 when none came); answer = its code and body.
    double roundTrip(int code, const QByteArray &body, QByteArray &answer)
    {
        QByteArray payload(6, '\0');
        qToLittleEndian<quint32>(++correlation, payload.data());
        qToLittleEndian<quint16>(quint16(code), payload.data() + 4);
        payload += body;
        CompressStream(payload, 2);
        QElapsedTimer t;
        t.start();
        socket.write(payload + "SendOK");
        QByteArray frame;
        while (t.elapsed() < 5000) {
            while (decoder.next(frame)) {
                if (frame.size() >= 6 &&
                    qFromLittleEndian<quint32>(frame.constData()) == correlation) {
                    const double ms = double(t.nsecsElapsed()) / 1e6;
                    answer = frame.mid(4);
                    return ms;
                }
            }
            if (socket.waitForReadyRead(100))
                decoder.append(socket.readAll());
        }
        return 5000;
    }
};

// The server process, its ports and its accounts' clients.
struct LoadWorld
{
    QTemporaryDir dir;
    QProcess server;
    int trade = 0;
    int tick = 0;
    std::vector<std::unique_ptr<Trader>> traders;
    std::vector<std::unique_ptr<QuoteReader>> readers;
    qint64 cpuStartTicks = 0;
    QElapsedTimer wall;

    bool start(int clients)
    {
        const QString ports = dir.filePath(u"ports.json"_s);
        server.start(QStringLiteral(QVX_BIN_DIR) + u"/qvxserver"_s,
                     {u"--trade-port"_s, u"0"_s, u"--tick-port"_s, u"0"_s, u"--data-port"_s, u"0"_s,
                      u"--ports-file"_s, ports, u"--db"_s, u":memory:"_s, u"--quotes-per-second"_s,
                      QString::number(QuotesPerSecond), u"--registrations-per-hour"_s,
                      u"100000"_s});
        const QJsonObject o = ReadPortsFile(ports);
        if (o.isEmpty())
            return false;
        trade = o.value(u"trade"_s).toInt();
        tick = o.value(u"tick"_s).toInt();
        for (int i = 0; i < clients; ++i)
            if (!addClient())
                return false;
        pump(300);
        cpuStartTicks = cpuTicks();
        for (auto &r : readers)
            r->records = 0;
        wall.start();
        return true;
    }

    bool addClient()
    {
        auto trader = std::make_unique<Trader>();
        if (!trader->open(trade))
            return false;
        TCustomerItem form;
        form.FirstName = u"Load"_s;
        QByteArray answer;
        trader->roundTrip(303, form.encoded(), answer);
        TCustomerItem account;
        qsizetype used = 0;
        if (!answer.startsWith("\x65\x00") ||
            !account.ReadObjectFromBuf(answer.constData() + 2, answer.size() - 2, used))
            return false;
        account.password = PasswordDigest(account.CustId);
        trader->roundTrip(306, account.encoded(), answer);
        if (!answer.startsWith("\x67\x00"))
            return false;
        trader->id = account.CustId;
        traders.push_back(std::move(trader));
        readers.push_back(std::make_unique<QuoteReader>());
        readers.back()->open(tick);
        return true;
    }

    qint64 cpuTicks() const
    {
        QFile stat(u"/proc/%1/stat"_s.arg(server.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = stat.readAll().split(' ');
        return fields.size() > 15 ? fields[13].toLongLong() + fields[14].toLongLong() : 0;
    }

    double rssMb() const
    {
        QFile status(u"/proc/%1/status"_s.arg(server.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        return 0;
    }

    void report(benchmark::State &state, std::vector<double> &latencies)
    {
        const double seconds = wall.elapsed() / 1000.0;
        qint64 records = 0;
        for (auto &r : readers)
            records += r->records;
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&latencies](double q) {
            return latencies.empty() ? 0 : latencies[size_t(q * double(latencies.size() - 1))];
        };
        state.counters["quotes_per_s"] = double(records) / seconds;
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["server_cpu_pct"] =
            100.0 * double(cpuTicks() - cpuStartTicks) / double(sysconf(_SC_CLK_TCK)) / seconds;
        state.counters["server_rss_mb"] = rssMb();
    }

    ~LoadWorld()
    {
        traders.clear();
        readers.clear();
        server.kill();
        server.waitForFinished(5000);
    }
};

TCustBillItem marketOrder(const QString &custId)
{
    TCustBillItem o;
    o.CustId = custId;
    o.Symbol = u"USDJPY"_s;
    o.itype = 1;
    o.stype = u"MO"_s;
    o.Qty = 1;
    return o;
}

void BM_OrderRoundTrip(benchmark::State &state)
{
    LoadWorld world;
    if (!world.start(int(state.range(0)))) {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<double> latencies;
    size_t next = 0;
    for (auto _ : state) {
        // Open, then close the same position: the book stays small.
        const size_t i = next++ % world.traders.size();
        QByteArray answer;
        Trader &trader = *world.traders[i];
        latencies.push_back(trader.roundTrip(5201, marketOrder(trader.id).encoded(), answer));
        TCustBillItem close;
        const QByteArray result = answer.mid(2);
        close.RefBillId = fromCp936(result.left(result.indexOf('\0')));
        latencies.push_back(trader.roundTrip(5202, close.encoded(), answer));
        // The quote readers catch up between orders.
        QCoreApplication::processEvents();
    }
    world.report(state, latencies);
}

void BM_PingRoundTrip(benchmark::State &state)
{
    LoadWorld world;
    if (!world.start(int(state.range(0)))) {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<double> latencies;
    size_t next = 0;
    const QByteArray probe(1024, '\0');
    for (auto _ : state) {
        QByteArray answer;
        const size_t i = next++ % world.traders.size();
        latencies.push_back(world.traders[i]->roundTrip(-1, probe, answer));
        latencies.push_back(world.traders[i]->roundTrip(-1, probe, answer));
        QCoreApplication::processEvents();
    }
    world.report(state, latencies);
}

BENCHMARK(BM_OrderRoundTrip)->Arg(1)->Arg(10)->Arg(100)->Iterations(Iterations)->UseRealTime();
BENCHMARK(BM_PingRoundTrip)->Arg(1)->Arg(10)->Arg(100)->Iterations(Iterations)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::pair<const char *, const char *>> pairs;
    static std::vector<std::string> names;
    for (const char *n : {"1", "10", "100"}) {
        names.push_back(std::string("BM_OrderRoundTrip/") + n + "/iterations:300/real_time");
        names.push_back(std::string("BM_PingRoundTrip/") + n + "/iterations:300/real_time");
    }
    for (size_t i = 0; i < names.size(); i += 2)
        pairs.emplace_back(names[i].c_str(), names[i + 1].c_str());
    return runWithRatios(argc, argv, pairs);
}
