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
};
