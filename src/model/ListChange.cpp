#include "model/ListChange.h"

TListNotifier::~TListNotifier() = default;

void TListNotifier::Announce(ListChange::Kind kind, const QStringList &keys)
{
    Q_EMIT listChanged(ListChange{kind, keys});
}
