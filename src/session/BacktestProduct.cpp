#include "session/BacktestProduct.h"

#include "backtest/BacktestTypes.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "session/OrderRules.h"
#include "session/UAppDM.h"

#include <cmath>

bool BacktestProductFigures(const TAppDM &dm, const TProductItem &p, BacktestSettings &s)
{
    if (!dm.Customer)
        return false;
    s.contractSize = OrderRules::LotFactor(*dm.Customer) * p.DAmount;
    s.point = p.dUnit;
    s.spreadPoints = p.Pips;
    const TCompParamItem *cp =
        dm.CompParams ? dm.CompParams->FindCompParam(dm.Customer->CompId, p.Symbol) : nullptr;
    s.commissionPerLot = std::abs(cp ? cp->Comm : p.Comm);
    s.rate = p.Rate;
    return s.contractSize > 0 && s.point > 0 && s.rate > 0;
}
