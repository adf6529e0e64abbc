// Durable orders: 1, 10 and 100 clients order as fast as they can (each with
// one order in flight, open then close), against a server whose database
// syncs every commit to the disk (full, with group commit) and against one
// that syncs only at checkpoints (normal). Reports orders per second and the
// order round trip (median and 99th percentile); the ratio compares time per
// order, full over normal.
#include "BenchRatio.h"
#include "BenchServer.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "net/FrameDecoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int OrdersPerClientRound = 4;

QByteArray frame(quint32 correlation, int code, const QByteArray &body)
{
    QByteArray payload(6, '\0');
    qToLittleEndian<quint32>(correlation, payload.data());
    qToLittleEndian<quint16>(quint16(code), payload.data() + 4);
    payload += body;
    CompressStream(payload, 2);
    return payload + "SendOK";
}

// One client: a request goes, its answer comes, the next request goes.
struct Orderer
{
    QTcpSocket socket;
    FrameDecoder decoder;
    QString id;
    quint32 correlation = 0;
    QElapsedTimer sent;
    QString openBill; // the position to close next, empty: open one
    std::vector<double> *latencies = nullptr;
    int *left = nullptr;

    bool syncRequest(int code, const QByteArray &body, QByteArray &answer)
    {
        socket.write(frame(++correlation, code, body));
        QElapsedTimer t;
        t.start();
        QByteArray payload;
        while (t.elapsed() < 10000) {
            while (decoder.next(payload))
                if (qFromLittleEndian<quint32>(payload.constData()) == correlation) {
                    answer = payload.mid(4);
                    return true;
                }
            if (socket.waitForReadyRead(100))
                decoder.append(socket.readAll());
        }
        return false;
    }

    bool open(int port)
    {
        decoder.Compress = true;
        socket.connectToHost(u"127.0.0.1"_s, quint16(port));
        if (!socket.waitForConnected(5000))
            return false;
        TCustomerItem form;
        form.FirstName = u"Bench"_s;
        QByteArray answer;
        TCustomerItem account;
        qsizetype used = 0;
        if (!syncRequest(303, form.encoded(), answer) || !answer.startsWith("\x65\x00") ||
            !account.ReadObjectFromBuf(answer.constData() + 2, answer.size() - 2, used))
            return false;
        account.password = PasswordDigest(account.CustId);
        if (!syncRequest(306, account.encoded(), answer) || !answer.startsWith("\x67\x00"))
            return false;
        id = account.CustId;
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { onReadable(); });
        return true;
    }

    void sendNext()
    {
        if (*left <= 0)
            return;
        --*left;
        TCustBillItem o;
        o.CustId = id;
        if (openBill.isEmpty()) {
            o.Symbol = u"USDJPY"_s;
            o.itype = 1;
            o.stype = u"MO"_s;
            o.Qty = 1;
        } else {
            o.RefBillId = openBill;
        }
        sent.start();
        socket.write(frame(++correlation, openBill.isEmpty() ? 5201 : 5202, o.encoded()));
    }

    void onReadable()
    {
        decoder.append(socket.readAll());
        QByteArray payload;
        while (decoder.next(payload)) {
            if (qFromLittleEndian<quint32>(payload.constData()) != correlation)
                continue; // a push
            latencies->push_back(double(sent.nsecsElapsed()) / 1e6);
            const QByteArray result = payload.mid(6);
            openBill =
                openBill.isEmpty() ? fromCp936(result.left(result.indexOf('\0'))) : QString();
            sendNext();
        }
    }
};

struct DurableWorld
{
    BenchServer server;
    std::vector<std::unique_ptr<Orderer>> clients;

    bool start(int count, const char *durability)
    {
        if (!server.start({u"--durability"_s, QString::fromLatin1(durability),
                           u"--registrations-per-hour"_s, u"100000"_s}))
            return false;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<Orderer>());
            if (!clients.back()->open(server.trade))
                return false;
        }
        return true;
    }
};

void run(benchmark::State &state, const char *durability)
{
    DurableWorld world;
    const int count = int(state.range(0));
    if (!world.start(count, durability)) {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<double> latencies;
    qint64 orders = 0;
    double seconds = 0;
    for (auto _ : state) {
        int left = std::max(200, count * OrdersPerClientRound);
        const int total = left;
        QElapsedTimer wall;
        wall.start();
        for (auto &c : world.clients) {
            c->latencies = &latencies;
            c->left = &left;
            c->sendNext();
        }
        const qsizetype target = qsizetype(latencies.size()) + total;
        while (qsizetype(latencies.size()) < target && wall.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        seconds += wall.nsecsElapsed() / 1e9;
        orders += total;
        state.SetIterationTime(wall.nsecsElapsed() / 1e9 / total);
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&latencies](double q) {
        return latencies.empty() ? 0 : latencies[size_t(q * double(latencies.size() - 1))];
    };
    state.counters["orders_per_s"] = double(orders) / seconds;
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

void BM_OrdersFullGroupCommit(benchmark::State &state)
{
    run(state, "full");
}

void BM_OrdersNormal(benchmark::State &state)
{
    run(state, "normal");
}

BENCHMARK(BM_OrdersFullGroupCommit)->Arg(1)->Arg(10)->Arg(100)->Iterations(5)->UseManualTime();
BENCHMARK(BM_OrdersNormal)->Arg(1)->Arg(10)->Arg(100)->Iterations(5)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static std::vector<std::string> names;
    for (const char *n : {"1", "10", "100"}) {
        names.push_back(std::string("BM_OrdersFullGroupCommit/") + n + "/iterations:5/manual_time");
        names.push_back(std::string("BM_OrdersNormal/") + n + "/iterations:5/manual_time");
    }
    std::vector<std::pair<const char *, const char *>> pairs;
    for (size_t i = 0; i < names.size(); i += 2)
        pairs.emplace_back(names[i].c_str(), names[i + 1].c_str());
    return runWithRatios(argc, argv, pairs);
}
