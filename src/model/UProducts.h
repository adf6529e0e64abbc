#pragma once

#include "foundation/UCollectionEx.h"
#include "quotes/TickObserver.h"

#include <QString>

class TSYSResources;

// A tradable product with its live prices and its conversion factors to US dollars.
class TProductItem final : public TCollectionDBItem
{
public:
    // How the product's prices convert to US dollars (itype).
    enum ConversionKind
    {
        QuotedInDollars = 1, // base currency against the dollar
        DollarBase = 2,      // the dollar is the base currency
        Cross = 3,           // both sides convert through reference products
        DollarPriced = 4,    // priced in dollars, no currency pair
    };

    QString Symbol;
    QString sName;
    qint32 Seq = 0;
    qint32 Digit = 0;
    double dUnit = 0;
    QString Currency;
    QString DesCurency;
    QString CurrRefSymbol;
    QString RefSymbol;
    qint32 itype = 0;
    qint32 CurrImgIdx = 0;
    qint32 DesImgIdx = 0;
    qint32 DAmount = 0;
    QString DSymbol;
    qint32 State = 0;
    qint32 Pips = 0;
    qint32 StopPips = 0;
    qint32 LimitPips = 0;
    qint32 HangPips = 0;
    double Bid = 0;
    double Ask = 0;
    double Rate = 0;  // US dollars per unit of the quote currency (profit)
    double MRate = 0; // US dollars per unit of the base amount (margin)
    qint32 CanTrade = 0;
    qint32 FMrgCal = 0;
    double FMarginInit = 0;
    double FMrgRate = 0;
    qint32 FProfitCal = 0;
    double FPipValue = 0;
    double PrmSell = 0;
    double PrmBuy = 0;
    double Comm = 0;

    // Not published: when the last quote arrived (Unix seconds) and its direction.
    qint64 LastTickTime = 0;
    quint8 Direction = 0;

    const PropertyTable &properties() const override;
};

// The per-company parameters of one product.
class TCompParamItem final : public TCollectionDBItem
{
public:
    QString CompId;
    QString Symbol;
    qint32 CanTrade = 0; // 1 = the company's customers may trade the product
    double PrmSell = 0;
    double PrmBuy = 0;
    double Comm = 0;
    double FMrgRate = 0;
    qint32 Leverage = 0;

    const PropertyTable &properties() const override;
};

class TCompParams final : public TCollectionOf<TCompParamItem, TCollectionDBEx>
{
public:
    // First record of that company and symbol (both ignoring case); nullptr when none.
    TCompParamItem *FindCompParam(const QString &compId, const QString &symbol) const;
    // False only when the company has a record for the symbol whose CanTrade is not 1.
    bool CanTradeSymbol(const QString &compId, const QString &symbol) const;

protected:
    const char *className() const override { return "TCompParams"; }
};

class TProducts final : public TCollectionOf<TProductItem, TCollectionDBEx>, public TTickObserver
{
public:
    TCompParams *CompParams = nullptr; // not owned
    // The language table, not owned: in English, names are the symbol codes.
    const TSYSResources *Resources = nullptr;
    // When the last quote of any product arrived (Unix seconds).
    qint64 LastTickTime = 0;

    // First product whose Symbol equals symbol, ignoring case; nullptr when none.
    TProductItem *FindProduct(const QString &symbol) const;
    // The product's name a reader of the terminal's language can read: the symbol
    // code in English, else sName (the code when it has none), converted in a
    // Traditional terminal.
    QString NameOf(const TProductItem &product) const;
    // NameOf the product, or the symbol itself when it is unknown.
    QString DisplayName(const QString &symbol) const;
    // amount / DAmount; 0 for an unknown product or a DAmount of 0.
    double LotsFromAmount(const QString &symbol, double amount) const;
    // US dollars per unit of the symbol's non-dollar currency; 0 (and a log line)
    // for a product of another conversion kind than 1 or 2.
    double GetSymbolUSDPrice(const QString &symbol) const;
    // The mid price of a kind-1 product at 4 decimals; 0 and a log line otherwise.
    double GetCrossSymbolMUSDPrice(const QString &symbol) const;

    // Takes the quote's prices into its product and recomputes Rate and MRate.
    void UpdateTick(const TTickData &tick) override;

protected:
    const char *className() const override { return "TProducts"; }

private:
    void updateRates(TProductItem &product) const;
};
