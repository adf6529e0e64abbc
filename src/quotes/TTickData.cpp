#include "quotes/TTickData.h"

#include "foundation/TextCodec.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype BidAt = 8;
constexpr qsizetype AskAt = 16;
constexpr qsizetype HighAt = 24;
constexpr qsizetype LowAt = 32;
constexpr qsizetype TimeAt = 40;
constexpr qsizetype DirectionAt = 44;

} // namespace

QString TTickData::symbolText() const
{
    const auto end = std::find(Symbol, Symbol + SymbolSize, '\0');
    return fromCp936(QByteArrayView(Symbol, end - Symbol));
}

void TTickData::setSymbol(const QString &symbol)
{
    const QByteArray bytes = toCp936(symbol);
    std::memset(Symbol, 0, sizeof Symbol);
    std::memcpy(Symbol, bytes.constData(), size_t(std::min(bytes.size(), SymbolSize)));
}

TTickData TTickData::decode(const char *record)
{
    TTickData tick;
    std::memcpy(tick.Symbol, record, sizeof tick.Symbol);
    tick.Bid = qFromLittleEndian<double>(record + BidAt);
    tick.Ask = qFromLittleEndian<double>(record + AskAt);
    tick.High = qFromLittleEndian<double>(record + HighAt);
    tick.Low = qFromLittleEndian<double>(record + LowAt);
    tick.Time = qFromLittleEndian<qint32>(record + TimeAt);
    tick.Direction = quint8(record[DirectionAt]);
    return tick;
}

void TTickData::encodeTo(char *out) const
{
    std::memcpy(out, Symbol, sizeof Symbol);
    qToLittleEndian(Bid, out + BidAt);
    qToLittleEndian(Ask, out + AskAt);
    qToLittleEndian(High, out + HighAt);
    qToLittleEndian(Low, out + LowAt);
    qToLittleEndian(Time, out + TimeAt);
    out[DirectionAt] = char(Direction);
}

QByteArray TTickData::encoded() const
{
    QByteArray out(RecordSize, Qt::Uninitialized);
    encodeTo(out.data());
    return out;
}
