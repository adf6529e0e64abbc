#include "cli/PlainFigures.h"

#include "foundation/PropertyTable.h"
#include "foundation/RecordJson.h"
#include "foundation/ToolsTime.h"
#include "model/ModelMath.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "quotes/TTickData.h"
#include "session/UAppDM.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Properties that are prices of the record's product.
const QStringList PriceKeys = {u"bid"_s,   u"ask"_s,   u"high"_s,      u"low"_s,
                               u"open"_s,  u"close"_s, u"openprice"_s, u"closeprice"_s,
                               u"price"_s, u"stop"_s,  u"limit"_s};
// Factors and sizes that are neither money nor prices: shown as they are.
const QStringList ExactKeys = {u"dunit"_s,     u"rate"_s,        u"mrate"_s,   u"fmrgrate"_s,
                               u"fpipvalue"_s, u"fmargininit"_s, u"damount"_s, u"pips"_s};

bool isIn(const QStringList &keys, const QString &key)
{
    return keys.contains(key.toLower());
}

QString symbolOf(const QJsonObject &object)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(u"symbol"_s, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return QString();
}

} // namespace

PlainFigures::PlainFigures(const TAppDM &dm, bool json)
    : m_zoneHours(dm.SysParams->ServerTimeZone()), m_json(json)
{
    QMutexLocker locker(&dm.Products->mutex());
    for (qsizetype i = 0; i < dm.Products->Count(); ++i) {
        const TProductItem &p = *dm.Products->at(i);
        m_digits.insert(p.Symbol.toUpper(), p.Digit);
    }
}

int PlainFigures::digitsOf(const QString &symbol) const
{
    return qBound(0, m_digits.value(symbol.trimmed().toUpper(), 5), 10);
}

QJsonValue PlainFigures::price(const QString &symbol, double value) const
{
    const int digits = digitsOf(symbol);
    if (m_json)
        return roundToDecimals(value, digits);
    return QString::number(roundToDecimals(value, digits), 'f', digits);
}

QJsonValue PlainFigures::money(double value) const
{
    const double cents = roundToCents(value) + 0.0; // no "-0.00"
    if (m_json)
        return cents;
    return QString::number(cents, 'f', 2);
}

QString PlainFigures::serverTime(qint64 serverSeconds) const
{
    // Server seconds count the server's wall clock; the offset labels it.
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(serverSeconds, Qt::UTC);
    const int hours = m_zoneHours;
    const QString offset =
        (hours < 0 ? u"-"_s : u"+"_s) + u"%1:00"_s.arg(std::abs(hours), 2, 10, QChar(u'0'));
    return wall.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + offset;
}

QString PlainFigures::side(int itype) const
{
    return itype == 1 ? u"buy"_s : itype == 0 ? u"sell"_s : QString::number(itype);
}

QJsonValue PlainFigures::figure(const QString &key, double value, const QString &symbol) const
{
    if (isIn(PriceKeys, key))
        return price(symbol, value);
    if (isIn(ExactKeys, key))
        return m_json ? QJsonValue(value) : QJsonValue(QString::number(value, 'g', 15));
    return money(value);
}

QJsonObject PlainFigures::record(const PublishedObject &record) const
{
    QJsonObject object = recordToJson(record);
    const QString symbol = symbolOf(object);
    // Bills, closed trades and trade logs carry a side; other records' itype (the
    // customer's account type) is a kind.
    const bool isBill = object.contains(u"BillId"_s) || object.contains(u"OPENBILLID"_s) ||
                        object.contains(u"BILLID"_s);
    for (const TPropInfo &p : record.properties().wireOrder()) {
        const QString key = p.nameText();
        if (p.kind == PropKind::DateTime) {
            const double t = p.getFloat(record);
            const qint64 secs = qint64(std::llround((t - UnixToDateTime(0)) * 86400.0));
            object.insert(key, t == 0 ? QString() : serverTime(secs));
        } else if (p.valueClass() == PropValueClass::Float) {
            object.insert(key, figure(key, p.getFloat(record), symbol));
        } else if (!m_json && key.compare(u"itype"_s, Qt::CaseInsensitive) == 0 && isBill) {
            object.insert(key, side(int(p.getOrd(record))));
        }
    }
    return object;
}

QJsonObject PlainFigures::quote(const TTickData &tick) const
{
    const QString symbol = tick.symbolText();
    return {{u"Symbol"_s, symbol},
            {u"Bid"_s, price(symbol, tick.Bid)},
            {u"Ask"_s, price(symbol, tick.Ask)},
            {u"High"_s, price(symbol, tick.High)},
            {u"Low"_s, price(symbol, tick.Low)},
            {u"Time"_s, m_json ? QJsonValue(tick.Time) : QJsonValue(serverTime(tick.Time))},
            {u"Direction"_s, int(tick.Direction)}};
}

QString PlainFigures::line(const QJsonObject &object)
{
    QStringList pairs;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        QString text;
        if (v.isArray() || v.isObject())
            text = QString::fromUtf8(
                v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        else if (v.isBool())
            text = v.toBool() ? u"true"_s : u"false"_s;
        else
            text = v.toVariant().toString();
        pairs << it.key() + u'=' + text;
    }
    return pairs.join(u"  "_s);
}
