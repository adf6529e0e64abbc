#include "model/UMails.h"

const PropertyTable &TMailItem::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TMailItem, FId),
        QVX_FIELD(TMailItem, dt, PropKind::DateTime),
        QVX_FIELD(TMailItem, mailfrom),
        QVX_FIELD(TMailItem, mailto),
        QVX_FIELD(TMailItem, subject),
        QVX_FIELD(TMailItem, content),
        QVX_FIELD(TMailItem, dtStart, PropKind::DateTime),
        QVX_FIELD(TMailItem, dtEnd, PropKind::DateTime),
        QVX_FIELD(TMailItem, cType),
        QVX_FIELD(TMailItem, remark),
        QVX_FIELD(TMailItem, itype),
        QVX_FIELD(TMailItem, sendok),
        QVX_FIELD(TMailItem, state),
    });
    return table;
}
