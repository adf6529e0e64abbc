#pragma once

#include <QList>
#include <QString>

class TProducts;

// How the market moves one product, read beside its record.
struct WalkSettings
{
    double startPrice = 0; // first bid; crosses follow their reference products
    double volatility = 0; // relative standard deviation of one step
};

// Reads a products file: a JSON array of objects whose keys are TProductItem
// property names, plus "StartPrice" and "Volatility". Fills products and walks
// (one per product, same order). False with the reason on a bad file.
bool LoadProductsFile(const QString &fileName, TProducts &products, QList<WalkSettings> &walks,
                      QString &error);
bool LoadProductsJson(const QByteArray &json, TProducts &products, QList<WalkSettings> &walks,
                      QString &error);
// The built-in default set.
QString DefaultProductsFile();
