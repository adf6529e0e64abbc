#include "charts/ChartPageState.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint32 Magic = 0x51504753; // "QPGS"
constexpr quint16 Version = 1;
constexpr int MostItems = 10000; // far beyond any page; guards a damaged count

} // namespace

QByteArray ChartPageState::toBytes() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << Magic << Version << symbol << qint32(period) << indicators << paneHeights << qint32(scale)
      << qint32(drawings.size());
    for (const ChartDrawing &d : drawings) {
        s << d.tool << d.colour << d.penStyle << d.penWidth << d.fontSize << d.text;
        for (int i = 0; i < 3; ++i)
            s << d.times[size_t(i)] << d.prices[size_t(i)];
    }
    return out;
}

std::optional<ChartPageState> ChartPageState::fromBytes(const QByteArray &bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 period = 0, scale = 0, count = 0;
    ChartPageState out;
    s >> magic >> version;
    if (magic != Magic || version != Version)
        return std::nullopt;
    s >> out.symbol >> period >> out.indicators >> out.paneHeights >> scale >> count;
    if (s.status() != QDataStream::Ok || count < 0 || count > MostItems ||
        out.paneHeights.size() > MostItems)
        return std::nullopt;
    out.period = period;
    out.scale = scale;
    for (int k = 0; k < count; ++k) {
        ChartDrawing d;
        s >> d.tool >> d.colour >> d.penStyle >> d.penWidth >> d.fontSize >> d.text;
        for (int i = 0; i < 3; ++i)
            s >> d.times[size_t(i)] >> d.prices[size_t(i)];
        out.drawings.append(d);
    }
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    return out;
}
