#pragma once

#include "foundation/UCollectionEx.h"
#include "quotes/TickObserver.h"

#include <functional>

// Lets a window observe the quote store: OnTick runs for every quote the store
// passes on, under this collection's lock. It holds no records.
class TTickUpdateObserver final : public TCollectionEx, public TTickObserver
{
public:
    std::function<void(TTickUpdateObserver *sender, const TTickData &tick)> OnTick;

    void UpdateTick(const TTickData &tick) override;

protected:
    std::unique_ptr<TCollectionItemEx> createItem() const override;
    const char *className() const override { return "TTickUpdateObserver"; }
};
