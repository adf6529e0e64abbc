#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

// Small records for the serializer tests.
class TTestTicks final : public TCollectionDBItem
{
public:
    QString Symbol, DSymbol;
    qint32 Pips = 0;
    double dUnit = 0;
    qint32 Digit = 0;

    const PropertyTable &properties() const override
    {
        static const PropertyTable table({
            QVX_FIELD(TTestTicks, Symbol),
            QVX_FIELD(TTestTicks, DSymbol),
            QVX_FIELD(TTestTicks, Pips),
            QVX_FIELD(TTestTicks, dUnit),
            QVX_FIELD(TTestTicks, Digit),
        });
        return table;
    }
};

class TTestTicksList final : public TCollectionOf<TTestTicks, TCollectionDBEx>
{
};

// One property of every encoded kind.
class TAllKinds final : public TCollectionItemEx
{
public:
    quint8 aByte = 0;
    quint16 aWord = 0;
    qint32 anInt = 0;
    qint64 anInt64 = 0;
    bool aBool = false;
    float aSingle = 0;
    double aDouble = 0;
    double anExtended = 0;
    double aComp = 0;
    double aCurrency = 0;
    double aDate = 0;
    QString aText;
    QString aWide;

    const PropertyTable &properties() const override
    {
        static const PropertyTable table({
            QVX_FIELD(TAllKinds, aByte),
            QVX_FIELD(TAllKinds, aWord),
            QVX_FIELD(TAllKinds, anInt),
            QVX_FIELD(TAllKinds, anInt64),
            QVX_FIELD(TAllKinds, aBool),
            QVX_FIELD(TAllKinds, aSingle),
            QVX_FIELD(TAllKinds, aDouble),
            QVX_FIELD(TAllKinds, anExtended, PropKind::Extended),
            QVX_FIELD(TAllKinds, aComp, PropKind::Comp),
            QVX_FIELD(TAllKinds, aCurrency, PropKind::Currency),
            QVX_FIELD(TAllKinds, aDate, PropKind::DateTime),
            QVX_FIELD(TAllKinds, aText),
            QVX_FIELD(TAllKinds, aWide, PropKind::WideString),
        });
        return table;
    }
};
