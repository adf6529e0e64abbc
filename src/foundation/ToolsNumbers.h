#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Money and price formats, the six-decimal price comparison and the lists of
// numbers the dialogs offer.
QString FormatAmount(int decimals, bool blankIfZero, const QString &prefix, double value);
QString FormatPrice(int decimals, bool blankIfZero, const QString &prefix, double value);
// Lots with 2 decimals below 0.1, else 1; money text (separators) or price text.
QString LotsText(double lots, bool asMoney);
int DigitsOfUnit(double unit);
bool SameValue6(double a, double b);
int CompareValue4(double a, double b);
void FillIntList(const QList<int> &values, QStringList &list, int limit);
void FillTextList(const QString &text, const QString &separator, QStringList &list, int limit,
                  bool keepEmpty);
void FillScaledList(const QList<int> &values, QStringList &list, double factor, int limit);
void FillScaledTextList(const QString &text, const QString &separator, QStringList &list,
                        double factor, int limit, bool keepEmpty);
int IndexOfListValue(const QStringList &list, double value);
