#include "ProductsFile.h"

#include "foundation/CheckedInt.h"
#include "model/UProducts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Sets the record's property named key from a JSON value of the matching kind.
bool setProperty(PublishedObject &record, const QString &key, const QJsonValue &value,
                 QString &error)
{
    const TPropInfo *prop = record.properties().find(key);
    if (!prop) {
        error = u"unknown property %1"_s.arg(key);
        return false;
    }
    switch (prop->valueClass()) {
    case PropValueClass::Text:
        if (!value.isString())
            break;
        prop->setText(record, value.toString());
        return true;
    case PropValueClass::Ordinal:
        if (!value.isDouble())
            break;
        prop->setOrd(record, checkedInt<qint64>(value.toDouble()));
        return true;
    case PropValueClass::Float:
        if (!value.isDouble())
            break;
        prop->setFloat(record, value.toDouble());
        return true;
    case PropValueClass::None:
        break;
    }
    error = u"property %1 has a value of the wrong kind"_s.arg(key);
    return false;
}

bool checkProduct(const TProductItem &p, const WalkSettings &walk, QString &error)
{
    if (p.Symbol.isEmpty() || p.Symbol.size() > 8)
        error = u"a symbol needs 1 to 8 characters"_s;
    else if (p.itype < TProductItem::QuotedInDollars || p.itype > TProductItem::DollarPriced)
        error = u"%1: conversion kind must be 1 to 4"_s.arg(p.Symbol);
    else if (p.dUnit <= 0 || p.Digit < 0 || p.Digit > 8 || p.DAmount <= 0)
        error = u"%1: Digit, dUnit and DAmount must be positive"_s.arg(p.Symbol);
    else if (p.itype != TProductItem::Cross && walk.startPrice <= 0)
        error = u"%1: StartPrice must be positive"_s.arg(p.Symbol);
    else
        return true;
    return false;
}

} // namespace

bool LoadProductsJson(const QByteArray &json, TProducts &products, QList<WalkSettings> &walks,
                      QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isArray()) {
        error = u"not a JSON array: %1"_s.arg(parseError.errorString());
        return false;
    }
    products.Clear();
    walks.clear();
    for (const QJsonValue &entry : doc.array()) {
        const QJsonObject object = entry.toObject();
        TProductItem *product = products.Add();
        WalkSettings walk;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == "StartPrice"_L1)
                walk.startPrice = it.value().toDouble();
            else if (it.key() == "Volatility"_L1)
                walk.volatility = it.value().toDouble();
            else if (!setProperty(*product, it.key(), it.value(), error))
                return false;
        }
        if (product->DSymbol.isEmpty())
            product->DSymbol = product->Symbol;
        if (!checkProduct(*product, walk, error))
            return false;
        walks.append(walk);
    }
    for (qsizetype i = 0; i < products.Count(); ++i) {
        const TProductItem &p = *products.at(i);
        if (p.itype != TProductItem::Cross)
            continue;
        // The base side converts through a dollar-quoted product, the quote side
        // through a dollar-quoted or dollar-based one.
        const TProductItem *base = products.FindProduct(p.CurrRefSymbol);
        const TProductItem *quote = products.FindProduct(p.RefSymbol);
        if (!base || !quote || base->itype != TProductItem::QuotedInDollars ||
            (quote->itype != TProductItem::QuotedInDollars &&
             quote->itype != TProductItem::DollarBase)) {
            error = u"%1: reference products missing or of the wrong kind"_s.arg(p.Symbol);
            return false;
        }
    }
    if (products.Count() == 0)
        error = u"no products"_s;
    return products.Count() > 0;
}

bool LoadProductsFile(const QString &fileName, TProducts &products, QList<WalkSettings> &walks,
                      QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"%1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    if (!LoadProductsJson(file.readAll(), products, walks, error)) {
        error = fileName + u": "_s + error;
        return false;
    }
    return true;
}

QString DefaultProductsFile()
{
    return u":/server/products.json"_s;
}
