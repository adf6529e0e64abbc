#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

class PublishedObject;
class TAppDM;
struct TTickData;

// How qvxcli shows figures. Money has two decimals and prices the product's Digit
// decimals; record date-times and quote times are ISO 8601 with the server's offset
// (ServerTimeZone), the one time base of every figure the server sends. Plain
// output turns them into fixed texts and the side into buy/sell; JSON keeps numbers
// (rounded the same way) and the property names.
class PlainFigures final
{
public:
    PlainFigures() = default;
    PlainFigures(const TAppDM &dm, bool json);

    // A record as printed: its published properties, figures made readable.
    QJsonObject record(const PublishedObject &record) const;
    QJsonObject quote(const TTickData &tick) const;
    // One figure: a price of symbol, an amount of money, a server time.
    QJsonValue price(const QString &symbol, double value) const;
    QJsonValue money(double value) const;
    QString serverTime(qint64 serverSeconds) const;
    QString side(int itype) const;

    // "Name=value" pairs, two spaces apart: the plain form of one object.
    static QString line(const QJsonObject &object);

private:
    int digitsOf(const QString &symbol) const;
    QJsonValue figure(const QString &key, double value, const QString &symbol) const;

    QHash<QString, int> m_digits; // by upper-cased symbol
    int m_zoneHours = 0;
    bool m_json = true;
};
