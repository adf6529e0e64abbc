// Record encode and decode of a bill through its property table, against a
// hand-written codec of the same fields in the same run.
#include "BenchRatio.h"
#include "foundation/TextCodec.h"
#include "foundation/USerializer.h"
#include "model/UCustBillItem.h"

#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

TCustBillItem sampleBill()
{
    TCustBillItem b;
    b.FId = 81234;
    b.BillId = u"B2026121500012345"_s;
    b.CustId = u"trader0001"_s;
    b.Symbol = u"XAUUSD"_s;
    b.itype = 1;
    b.stype = u"MO"_s;
    b.Qty = 5;
    b.dUnit = 0.01;
    b.UnitSize = 100;
    b.Amount = 500;
    b.OpenPrice = 2034.56;
    b.Stop = 2010.0;
    b.Limit = 2080.0;
    b.ClosePrice = 2036.12;
    b.pips = 156;
    b.Comm = 12.5;
    b.MTMpl = 780.0;
    b.Leverage = 100;
    b.usedMrg = 10172.8;
    b.Price = 2034.5;
    b.dtOpen = 46371.4375;
    b.State = 1;
    b.CustName = u"张三"_s;
    b.CompId = u"C001"_s;
    return b;
}

// The hand-written codec: the same fields in the same order, written out.
class HandCodec
{
public:
    static QByteArray encode(const TCustBillItem &b)
    {
        QByteArray out;
        out.reserve(512);
        auto i32 = [&](qint32 v) {
            char x[4];
            qToLittleEndian(v, x);
            out.append(x, 4);
        };
        auto f64 = [&](double v) {
            char x[8];
            qToLittleEndian(v, x);
            out.append(x, 8);
        };
        auto str = [&](const QString &s) {
            const QByteArray bytes = toCp936(s);
            i32(qint32(bytes.size()));
            out.append(bytes);
        };
        str(b.AlertAlias), str(b.AlertEmail), i32(b.Amount), str(b.BillId), i32(b.CloseAmount);
        f64(b.ClosePrice), i32(b.CloseQty), f64(b.Comm), str(b.CompId), str(b.CustId);
        str(b.CustName), f64(b.dtOpen), f64(b.dUnit), i32(b.FId), i32(b.itype), i32(b.Leverage);
        f64(b.Limit), f64(b.MTMpl), f64(b.OpenPrice), i32(b.pips), f64(b.Price), f64(b.Prms);
        i32(b.Qty), str(b.RefBillId), f64(b.ReOpenDt), i32(b.reserved_1), i32(b.reserved_2);
        str(b.reserved_3), str(b.reserved_4), f64(b.reserved_5), f64(b.reserved_6);
        i32(b.State), f64(b.Stop), i32(b.StopMPips), str(b.stype), str(b.Symbol);
        i32(b.UnitSize), f64(b.usedMrg), f64(b.validDt);
        return out;
    }

    static bool decode(TCustBillItem &b, const char *data, qsizetype size)
    {
        qsizetype pos = 0;
        bool ok = true;
        auto i32 = [&](qint32 &v) {
            if (!ok || size - pos < 4)
                return void(ok = false);
            v = qFromLittleEndian<qint32>(data + pos);
            pos += 4;
        };
        auto f64 = [&](double &v) {
            if (!ok || size - pos < 8)
                return void(ok = false);
            v = qFromLittleEndian<double>(data + pos);
            pos += 8;
        };
        auto str = [&](QString &s) {
            qint32 n = 0;
            i32(n);
            if (!ok || n > size - pos)
                return void(ok = false);
            s = n > 0 ? fromCp936(QByteArrayView(data + pos, n)) : QString();
            pos += n > 0 ? n : 0;
        };
        str(b.AlertAlias), str(b.AlertEmail), i32(b.Amount), str(b.BillId), i32(b.CloseAmount);
        f64(b.ClosePrice), i32(b.CloseQty), f64(b.Comm), str(b.CompId), str(b.CustId);
        str(b.CustName), f64(b.dtOpen), f64(b.dUnit), i32(b.FId), i32(b.itype), i32(b.Leverage);
        f64(b.Limit), f64(b.MTMpl), f64(b.OpenPrice), i32(b.pips), f64(b.Price), f64(b.Prms);
        i32(b.Qty), str(b.RefBillId), f64(b.ReOpenDt), i32(b.reserved_1), i32(b.reserved_2);
        str(b.reserved_3), str(b.reserved_4), f64(b.reserved_5), f64(b.reserved_6);
        i32(b.State), f64(b.Stop), i32(b.StopMPips), str(b.stype), str(b.Symbol);
        i32(b.UnitSize), f64(b.usedMrg), f64(b.validDt);
        return ok;
    }
};

void BM_EncodeTable(benchmark::State &state)
{
    const TCustBillItem bill = sampleBill();
    for (auto _ : state) {
        const QByteArray bytes = bill.encoded();
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_EncodeTable);

void BM_EncodeHand(benchmark::State &state)
{
    const TCustBillItem bill = sampleBill();
    for (auto _ : state) {
        const QByteArray bytes = HandCodec::encode(bill);
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_EncodeHand);

void BM_DecodeTable(benchmark::State &state)
{
    const QByteArray bytes = sampleBill().encoded();
    TCustBillItem bill;
    for (auto _ : state) {
        qsizetype used = 0;
        benchmark::DoNotOptimize(bill.ReadObjectFromBuf(bytes.constData(), bytes.size(), used));
    }
}
BENCHMARK(BM_DecodeTable);

void BM_DecodeHand(benchmark::State &state)
{
    const QByteArray bytes = sampleBill().encoded();
    TCustBillItem bill;
    for (auto _ : state)
        benchmark::DoNotOptimize(HandCodec::decode(bill, bytes.constData(), bytes.size()));
}
BENCHMARK(BM_DecodeHand);

} // namespace

int main(int argc, char **argv)
{
    // Both codecs must produce the same bytes, or the comparison means nothing.
    const TCustBillItem bill = sampleBill();
    if (bill.encoded() != HandCodec::encode(bill)) {
        std::fprintf(stderr, "hand-written codec disagrees with the record format\n");
        return EXIT_FAILURE;
    }
    return runWithRatios(
        argc, argv, {{"BM_EncodeTable", "BM_EncodeHand"}, {"BM_DecodeTable", "BM_DecodeHand"}});
}
