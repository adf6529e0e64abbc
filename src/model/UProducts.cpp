#include "model/UProducts.h"

#include "foundation/SameId.h"
#include "foundation/USysDebugLog.h"
#include "model/ModelMath.h"
#include "model/TraditionalText.h"
#include "model/USYSResources.h"
#include "quotes/QuoteClock.h"
#include "quotes/TTickData.h"

#include <QMutexLocker>

#define F(Name, ...) QVX_FIELD(TProductItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TProductItem::properties() const
{
    static const PropertyTable table({
        F(Symbol),     F(sName),         F(Seq),       F(Digit),      F(dUnit),      F(Currency),
        F(DesCurency), F(CurrRefSymbol), F(RefSymbol), F(itype),      F(CurrImgIdx), F(DesImgIdx),
        F(DAmount),    F(DSymbol),       F(State),     F(Pips),       F(StopPips),   F(LimitPips),
        F(HangPips),   F(Bid),           F(Ask),       F(Rate),       F(MRate),      F(CanTrade),
        F(FMrgCal),    F(FMarginInit),   F(FMrgRate),  F(FProfitCal), F(FPipValue),  F(PrmSell),
        F(PrmBuy),     F(Comm),
    });
    return table;
}
#undef F

const PropertyTable &TCompParamItem::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TCompParamItem, CompId),
        QVX_FIELD(TCompParamItem, Symbol),
        QVX_FIELD(TCompParamItem, CanTrade),
        QVX_FIELD(TCompParamItem, PrmSell),
        QVX_FIELD(TCompParamItem, PrmBuy),
        QVX_FIELD(TCompParamItem, Comm),
        QVX_FIELD(TCompParamItem, FMrgRate),
        QVX_FIELD(TCompParamItem, Leverage),
    });
    return table;
}

TCompParamItem *TCompParams::FindCompParam(const QString &compId, const QString &symbol) const
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count(); ++i) {
        TCompParamItem *p = at(i);
        if (SameId(p->CompId, compId) && SameId(p->Symbol, symbol))
            return p;
    }
    return nullptr;
}

bool TCompParams::CanTradeSymbol(const QString &compId, const QString &symbol) const
{
    QMutexLocker locker(&mutex());
    const TCompParamItem *p = FindCompParam(compId, symbol);
    return !p || p->CanTrade == 1;
}

TProductItem *TProducts::FindProduct(const QString &symbol) const
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count(); ++i)
        if (SameId(at(i)->Symbol, symbol))
            return at(i);
    return nullptr;
}

QString TProducts::DisplayName(const QString &symbol) const
{
    QMutexLocker locker(&mutex());
    const TProductItem *p = FindProduct(symbol);
    return p ? NameOf(*p) : symbol;
}

QString TProducts::NameOf(const TProductItem &product) const
{
    const int language = Resources ? Resources->LanguageCode() : TSYSResources::Simplified;
    if (language == TSYSResources::English || product.sName.isEmpty())
        return product.Symbol;
    return language == TSYSResources::Traditional ? ToTraditional(product.sName) : product.sName;
}

double TProducts::LotsFromAmount(const QString &symbol, double amount) const
{
    QMutexLocker locker(&mutex());
    const TProductItem *p = FindProduct(symbol);
    return p && p->DAmount != 0 ? amount / p->DAmount : 0;
}

double TProducts::GetSymbolUSDPrice(const QString &symbol) const
{
    double result = 0;
    for (qsizetype i = 0; i < Count(); ++i) {
        const TProductItem *p = at(i);
        if (!SameId(p->Symbol, symbol))
            continue;
        if (p->itype == TProductItem::QuotedInDollars) {
            result = p->Bid;
        } else if (p->itype == TProductItem::DollarBase) {
            result = 1 / (p->Ask != 0 ? p->Ask : 1);
        } else {
            DebugLogFmt("Error, GetSymbolUSDPrice symbol:%s itype:%d", symbol, p->itype);
            return 0;
        }
    }
    return result;
}

double TProducts::GetCrossSymbolMUSDPrice(const QString &symbol) const
{
    double result = 0;
    for (qsizetype i = 0; i < Count(); ++i) {
        const TProductItem *p = at(i);
        if (!SameId(p->Symbol, symbol))
            continue;
        if (p->itype != TProductItem::QuotedInDollars) {
            DebugLogFmt("Error, GetCrossSymbolMUSDPrice symbol:%s itype:%d", symbol, p->itype);
            return 0;
        }
        result = roundToDecimals((p->Bid + p->Ask) / 2, 4);
    }
    return result;
}

void TProducts::UpdateTick(const TTickData &tick)
{
    QMutexLocker locker(&mutex());
    TProductItem *p = FindProduct(tick.symbolText());
    if (!p)
        return;
    LastTickTime = LocalUnixNow();
    p->LastTickTime = LastTickTime;
    p->Direction = tick.Direction;
    p->Bid = roundToDecimals(tick.Bid, p->Digit);
    p->Ask = roundToDecimals(tick.Ask, p->Digit);
    updateRates(*p);
}

void TProducts::updateRates(TProductItem &p) const
{
    switch (p.itype) {
    case TProductItem::QuotedInDollars:
        p.Rate = 1.0;
        p.MRate = roundToDecimals((p.Bid + p.Ask) / 2, p.Digit);
        break;
    case TProductItem::DollarBase:
        // A missing ask gives no conversion rather than a division by zero.
        p.Rate = p.Ask != 0 ? roundToDecimals(1 / p.Ask, 4) : 0;
        p.MRate = 1.0;
        break;
    case TProductItem::Cross:
        p.Rate = roundToDecimals(GetSymbolUSDPrice(p.RefSymbol), 4);
        p.MRate = roundToDecimals(GetCrossSymbolMUSDPrice(p.CurrRefSymbol), p.Digit);
        break;
    case TProductItem::DollarPriced:
        p.Rate = 1.0;
        p.MRate = roundToDecimals((p.Ask + p.Bid) / 2, p.Digit);
        break;
    default:
        break;
    }
}
