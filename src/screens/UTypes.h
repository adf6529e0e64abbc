#pragma once

// The side an order request carries: sell, buy, or not preset.
enum TTradeType
{
    ttSell = 0,
    ttBuy = 1,
    ttAll = 2,
};
