// What peers that never log in cost qvxserver: 40 connections each sending an
// unterminated 15 MiB frame, 5,000 idle quote connections, 100 quote clients
// that never read while 1,000 quotes a second flow (server memory growth
// against the same time of a quiet server), and 10,000 wrong logins from 8
// connections (another client's ping round trip against the same pings on a
// quiet server; the right password afterwards).
#include "BenchRatio.h"
#include "BenchServer.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustomers.h"
#include "net/FrameSplitter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Sockets = std::vector<std::unique_ptr<QTcpSocket>>;

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename Done> bool pumpUntil(Done done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

int connected(const Sockets &sockets)
{
    return int(std::count_if(sockets.begin(), sockets.end(), [](const auto &s) {
        return s->state() == QAbstractSocket::ConnectedState;
    }));
}

Sockets connectMany(int count, int port)
{
    Sockets sockets;
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(u"127.0.0.1"_s, quint16(port));
    }
    pumpUntil([&] { return connected(sockets) == count; }, 30000);
    return sockets;
}

QByteArray frame(quint32 correlation, quint16 code, const QByteArray &body)
{
    QByteArray payload(6, '\0');
    qToLittleEndian<quint32>(correlation, payload.data());
    qToLittleEndian<quint16>(code, payload.data() + 4);
    payload += body;
    CompressStream(payload, 2);
    return payload + "SendOK";
}

QByteArray loginFrame(quint32 correlation, const QString &password)
{
    TCustomerItem c;
    c.CustId = u"8001"_s;
    c.password = PasswordDigest(password);
    return frame(correlation, 306, c.encoded());
}

// One blocking round trip on socket; milliseconds, or -1 without an answer.
double roundTrip(QTcpSocket &socket, quint32 correlation, const QByteArray &request,
                 QByteArray *answer = nullptr)
{
    QElapsedTimer t;
    t.start();
    socket.write(request);
    socket.flush();
    FrameSplitter splitter;
    QByteArray body;
    while (t.elapsed() < 10000) {
        while (splitter.next(body))
            if (DecompressStream(body) && body.size() >= 6 &&
                qFromLittleEndian<quint32>(body.constData()) == correlation) {
                if (answer)
                    *answer = body.mid(4);
                return double(t.nsecsElapsed()) / 1e6;
            }
        if (socket.waitForReadyRead(100))
            splitter.append(socket.readAll());
    }
    return -1;
}

void memoryCounters(benchmark::State &state, const BenchServer &server, double rss0, double peak0)
{
    state.counters["rss_growth_mb"] = server.rssMb() - rss0;
    state.counters["peak_growth_mb"] = std::max(0.0, server.peakMb() - peak0);
}

void BM_UnfinishedFrames(benchmark::State &state)
{
    BenchServer server;
    if (!server.start({})) {
        state.SkipWithError("the server did not start");
        return;
    }
    pump(500);
    const double rss0 = server.rssMb();
    const double peak0 = server.peakMb();
    int closed = 0;
    for (auto _ : state) {
        Sockets peers = connectMany(40, server.trade);
        const QByteArray chunk(1024 * 1024, 'x');
        for (int mb = 0; mb < 15; ++mb) {
            for (auto &p : peers)
                if (p->state() == QAbstractSocket::ConnectedState)
                    p->write(chunk);
            pumpUntil(
                [&] {
                    return std::all_of(peers.begin(), peers.end(),
                                       [](const auto &p) { return p->bytesToWrite() == 0; });
                },
                2000);
        }
        pump(500);
        closed = 40 - connected(peers);
        memoryCounters(state, server, rss0, peak0);
    }
    state.counters["closed_by_server"] = closed;
}

void BM_IdleQuoteConnections(benchmark::State &state)
{
    BenchServer server;
    if (!server.start({u"--max-connections"_s, u"10000"_s})) {
        state.SkipWithError("the server did not start");
        return;
    }
    pump(500);
    const double rss0 = server.rssMb();
    const double peak0 = server.peakMb();
    for (auto _ : state) {
        Sockets idle = connectMany(5000, server.tick);
        pump(2000);
        state.counters["held"] = connected(idle);
        memoryCounters(state, server, rss0, peak0);
        // Three keep-alive intervals of silence end them.
        pumpUntil([&] { return connected(idle) == 0; }, 40000);
        state.counters["left_after_idle_limit"] = connected(idle);
    }
}

// 100 quote clients that never read (they send keep-alives, so they stay), or
// none: the server's growth over the same ten seconds of 1,000 quotes a second.
void nonReaders(benchmark::State &state, int clients)
{
    BenchServer server;
    if (!server.start({u"--quotes-per-second"_s, u"1000"_s})) {
        state.SkipWithError("the server did not start");
        return;
    }
    pump(500);
    const double rss0 = server.rssMb();
    const double peak0 = server.peakMb();
    for (auto _ : state) {
        Sockets deaf = connectMany(clients, server.tick);
        for (auto &s : deaf)
            s->setReadBufferSize(1);
        for (int second = 0; second < 10; ++second) {
            if (second % 4 == 0)
                for (auto &s : deaf)
                    s->write("\rSendOK");
            pump(1000);
        }
        state.counters["still_open"] = connected(deaf);
        memoryCounters(state, server, rss0, peak0);
        deaf.clear();
        pump(1000);
        state.counters["rss_after_they_left_mb"] = server.rssMb() - rss0;
    }
}

void BM_NonReadingQuoteClients(benchmark::State &state)
{
    nonReaders(state, 100);
}

void BM_QuietQuoteServer(benchmark::State &state)
{
    nonReaders(state, 0);
}

// Pings on a logged-in connection, with or without the flood of wrong logins.
void pings(benchmark::State &state, bool flood)
{
    BenchServer server;
    if (!server.start({})) {
        state.SkipWithError("the server did not start");
        return;
    }
    QTcpSocket pinger;
    pinger.connectToHost(u"127.0.0.1"_s, quint16(server.trade));
    if (!pinger.waitForConnected(5000) || roundTrip(pinger, 1, loginFrame(1, u"8001"_s)) < 0) {
        state.SkipWithError("no login");
        return;
    }
    constexpr int Connections = 8;
    constexpr int Logins = 10000;
    Sockets attackers = flood ? connectMany(Connections, server.trade) : Sockets();
    qint64 answers = 0;
    std::vector<FrameSplitter> splitters(attackers.size());
    for (size_t i = 0; i < attackers.size(); ++i) {
        QObject::connect(attackers[i].get(), &QTcpSocket::readyRead, attackers[i].get(), [&, i] {
            splitters[i].append(attackers[i]->readAll());
            QByteArray body;
            while (splitters[i].next(body))
                ++answers;
        });
        QByteArray burst;
        for (int n = 0; n < Logins / Connections; ++n)
            burst += loginFrame(quint32(n + 1), u"wrong"_s);
        attackers[i]->write(burst);
    }
    std::vector<double> latencies;
    quint32 correlation = 1;
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        ++correlation;
        const double ms = roundTrip(pinger, correlation, frame(correlation, 0xFFFF, {}));
        latencies.push_back(ms < 0 ? 10000 : ms);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // The flood's last logins each wait out their delay; the rest are in.
    if (flood)
        pumpUntil([&] { return answers >= Logins - Connections; }, 60000);
    std::sort(latencies.begin(), latencies.end());
    state.counters["ping_p50_ms"] = latencies[latencies.size() / 2];
    state.counters["ping_p99_ms"] = latencies[size_t(0.99 * double(latencies.size() - 1))];
    state.counters["flood_answers"] = double(answers);
    state.counters["flood_answers_per_s"] = double(answers) / (wall.elapsed() / 1000.0);
    attackers.clear();
    server.command(u"unblock *"_s);
    QTcpSocket right;
    right.connectToHost(u"127.0.0.1"_s, quint16(server.trade));
    QByteArray answer;
    state.counters["right_login_ok"] =
        right.waitForConnected(5000) &&
        roundTrip(right, 7, loginFrame(7, u"8001"_s), &answer) >= 0 &&
        answer.startsWith("\x67\x00");
}

void BM_PingDuringLoginFlood(benchmark::State &state)
{
    pings(state, true);
}

void BM_PingQuiet(benchmark::State &state)
{
    pings(state, false);
}

BENCHMARK(BM_UnfinishedFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleQuoteConnections)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonReadingQuoteClients)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuietQuoteServer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PingDuringLoginFlood)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_PingQuiet)->Iterations(2000)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(
        argc, argv,
        {{"BM_NonReadingQuoteClients/iterations:1", "BM_QuietQuoteServer/iterations:1"},
         {"BM_PingDuringLoginFlood/iterations:2000/real_time",
          "BM_PingQuiet/iterations:2000/real_time"}});
}
