#include "quotes/UTickUpdateObserver.h"

#include <QMutexLocker>

namespace {

// The observer keeps no records; should anything decode into it, the records are
// this placeholder, so nothing reads through a null record.
class TNoRecord final : public TCollectionItemEx
{
public:
    qint32 Unused = 0;

    const PropertyTable &properties() const override
    {
        static const PropertyTable table({QVX_FIELD(TNoRecord, Unused)});
        return table;
    }
};

} // namespace

void TTickUpdateObserver::UpdateTick(const TTickData &tick)
{
    if (!OnTick)
        return;
    QMutexLocker locker(&mutex());
    OnTick(this, tick);
}

std::unique_ptr<TCollectionItemEx> TTickUpdateObserver::createItem() const
{
    return std::make_unique<TNoRecord>();
}
