#include "session/BacktestProduct.h"

#include "backtest/BacktestTypes.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "session/OrderRules.h"
#include "session/UAppDM.h"

bool BacktestProductFigures(const TAppDM &dm, const TProductItem &p, BacktestSettings &s)
{
    if (!dm.Customer)
        return false;
    const double lotFactor = OrderRules::LotFactor(*dm.Customer);
    s.contractSize = lotFactor * p.DAmount;
    s.point = p.dUnit;
    s.spreadPoints = p.Pips;
    const TCompParamItem *cp =
        dm.CompParams ? dm.CompParams->FindCompParam(dm.Customer->CompId, p.Symbol) : nullptr;
    // A bill books Comm (negative: a charge) once for each of the product's lots it
    // holds; a lot of the tester is one quantity step of the account.
    s.commissionPerLot = -(cp ? cp->Comm : p.Comm) * lotFactor;
    s.rate = p.Rate;
    return s.contractSize > 0 && s.point > 0 && s.rate > 0;
}
