#include "quotes/TickObserver.h"

TTickObserver::~TTickObserver()
{
    ObserveQuotes(nullptr);
}

void TTickObserver::ObserveQuotes(TTickSource *source)
{
    if (m_store == source)
        return;
    if (m_store)
        m_store->RemoveObserver(this);
    if (source)
        source->AddObserver(this);
}
