#pragma once

struct TTickData;
class TTickObserver;

// Where observers register: the quote store.
class TTickSource
{
public:
    virtual void AddObserver(TTickObserver *observer) = 0;
    virtual void RemoveObserver(TTickObserver *observer) = 0;

protected:
    ~TTickSource() = default;
};

// What the quote store tells of every new quote. Observers are told in the
// order they were registered; one with WantRepeats also of quotes whose bid
// did not change at six decimals. An observer is registered with one store at a
// time and leaves it when it is destroyed, so a view that goes before the store
// is never told again.
class TTickObserver
{
public:
    TTickObserver() = default;
    TTickObserver(const TTickObserver &) = delete;
    TTickObserver &operator=(const TTickObserver &) = delete;
    virtual ~TTickObserver();

    bool WantRepeats = false;

    virtual void UpdateTick(const TTickData &tick) = 0;

    // Registers with source (leaving the store it observed before); null leaves.
    void ObserveQuotes(TTickSource *source);

private:
    friend class TTickContainer;
    TTickSource *m_store = nullptr;
};
