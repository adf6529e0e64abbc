// The receive path (split at the markers, inflate) against zlib's own inflate of
// the same bodies, and request round trips on loopback against a raw socket echo
// of the same bytes.
#include "BenchRatio.h"
#include "foundation/ToolsMisc.h"
#include "net/FrameDecoder.h"
#include "net/NetWait.h"
#include "net/UIPTrading.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int FramesPerBatch = 200;

// A quote frame of 20 records of 45 bytes, or a 4 KB answer of record-like bytes.
QByteArray samplePayload(int size)
{
    QRandomGenerator random(size);
    QByteArray p(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        p[i] = (i % 45 < 8) ? char('A' + i % 6) : char(random.bounded(16));
    return p;
}

struct Batch
{
    QByteArray stream;        // frames as they arrive on the wire
    QList<QByteArray> bodies; // the compressed bodies alone
    qsizetype payloadSize = 0;
};

Batch makeBatch(int payloadSize)
{
    Batch batch;
    batch.payloadSize = payloadSize;
    for (int i = 0; i < FramesPerBatch; ++i) {
        QByteArray body = samplePayload(payloadSize + i % 7);
        CompressStream(body, 2);
        batch.bodies << body;
        batch.stream += body + "SendOK";
    }
    return batch;
}

void receivePath(benchmark::State &state, int payloadSize)
{
    const Batch batch = makeBatch(payloadSize);
    FrameDecoder decoder;
    decoder.Compress = true;
    constexpr qsizetype chunk = 64 * 1024;
    for (auto _ : state) {
        int frames = 0;
        for (qsizetype at = 0; at < batch.stream.size(); at += chunk) {
            decoder.append(
                QByteArrayView(batch.stream).sliced(at, std::min(chunk, batch.stream.size() - at)));
            QByteArray payload;
            while (decoder.next(payload))
                ++frames;
        }
        if (frames != FramesPerBatch)
            state.SkipWithError("frames lost");
    }
}

void bareInflate(benchmark::State &state, int payloadSize)
{
    const Batch batch = makeBatch(payloadSize);
    QByteArray out(payloadSize + 16, Qt::Uninitialized);
    for (auto _ : state) {
        for (const QByteArray &body : batch.bodies) {
            uLongf size = uLongf(out.size());
            uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                       reinterpret_cast<const Bytef *>(body.constData() + 4),
                       uLong(body.size() - 4));
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void BM_ReceiveQuoteFrames(benchmark::State &s)
{
    receivePath(s, 5 + 20 * 45);
}
void BM_InflateQuoteFrames(benchmark::State &s)
{
    bareInflate(s, 5 + 20 * 45);
}
void BM_ReceiveAnswers4K(benchmark::State &s)
{
    receivePath(s, 4096);
}
void BM_InflateAnswers4K(benchmark::State &s)
{
    bareInflate(s, 4096);
}
BENCHMARK(BM_ReceiveQuoteFrames);
BENCHMARK(BM_InflateQuoteFrames);
BENCHMARK(BM_ReceiveAnswers4K);
BENCHMARK(BM_InflateAnswers4K);

// A loopback peer in the same thread that sends every byte straight back.
class EchoServer final : public QObject
{
public:
    EchoServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
            }
        });
    }
    int port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

const QByteArray RequestBody = samplePayload(200);

void BM_RoundTripChannel(benchmark::State &state)
{
    EchoServer echo;
    TIPClientTrading channel;
    channel.Host = u"127.0.0.1"_s;
    channel.Port = echo.port();
    channel.Compress = true;
    channel.SetConnected(true);
    int code = 0;
    QByteArray answer;
    for (auto _ : state) {
        if (!channel.SendData(5201, RequestBody, code, answer))
            state.SkipWithError("no answer");
    }
    state.counters["round_trips/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripChannel)->UseRealTime();

void BM_RoundTripRawSocket(benchmark::State &state)
{
    EchoServer echo;
    QTcpSocket socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(QHostAddress::LocalHost, quint16(echo.port()));
    waitUntil(2000, [&] { return socket.state() == QAbstractSocket::ConnectedState; });
    // The same bytes the channel puts on the wire for its request.
    QByteArray frame(6, '\0');
    frame += RequestBody;
    CompressStream(frame, 2);
    frame += "SendOK";
    for (auto _ : state) {
        socket.write(frame);
        QByteArray back;
        QEventLoop loop;
        auto c = QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
            back += socket.readAll();
            if (back.size() >= frame.size())
                loop.quit();
        });
        loop.exec();
        QObject::disconnect(c);
    }
    state.counters["round_trips/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripRawSocket)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_ReceiveQuoteFrames", "BM_InflateQuoteFrames"},
                          {"BM_ReceiveAnswers4K", "BM_InflateAnswers4K"},
                          {"BM_RoundTripChannel/real_time", "BM_RoundTripRawSocket/real_time"}});
}
