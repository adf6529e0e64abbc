#pragma once

struct TTickData;

// What the quote store tells of every new quote. Observers are told in the
// order they were registered; one with WantRepeats also of quotes whose bid
// did not change at six decimals.
class TTickObserver
{
public:
    virtual ~TTickObserver() = default;

    bool WantRepeats = false;

    virtual void UpdateTick(const TTickData &tick) = 0;
    // False when this observer's records could not hold what the quote would make
    // of them; the store then drops the quote for every observer.
    virtual bool CanHoldTick(const TTickData &) const { return true; }
};
