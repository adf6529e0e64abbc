#include "net/TradeResult.h"

#include "foundation/TextCodec.h"

#include <QtEndian>
#include <algorithm>

namespace {
constexpr qsizetype IdField = 20;
constexpr qsizetype StatusOffset = 20;
constexpr qsizetype ErrorOffset = 22;
} // namespace

QByteArray TradeResult::encoded() const
{
    QByteArray body(Size, '\0');
    const QByteArray id = toCp936(billId).left(IdField - 1);
    std::copy(id.begin(), id.end(), body.begin());
    qToLittleEndian<quint16>(status, body.data() + StatusOffset);
    qToLittleEndian<quint16>(errorId, body.data() + ErrorOffset);
    return body;
}

bool TradeResult::decode(QByteArrayView body, TradeResult &result)
{
    if (body.size() != Size)
        return false;
    const QByteArrayView field = body.first(IdField);
    const qsizetype end = field.indexOf('\0');
    result.billId = fromCp936((end < 0 ? field : field.first(end)).toByteArray());
    result.status = qFromLittleEndian<quint16>(body.data() + StatusOffset);
    result.errorId = qFromLittleEndian<quint16>(body.data() + ErrorOffset);
    return true;
}
