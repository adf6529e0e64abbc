#include "model/TAlerts.h"

#include "model/USYSParams.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

bool TAlertItem::isMetBy(double value, double eps) const
{
    return Direction == "above"_L1 ? value >= Price - eps : value <= Price + eps;
}

bool TAlertItem::hasValidCondition() const
{
    return (Field == "bid"_L1 || Field == "ask"_L1) &&
           (Direction == "above"_L1 || Direction == "below"_L1);
}

bool ServerFeatures::Offers(const TSYSParams &params, const QString &feature)
{
    QMutexLocker locker(&params.mutex());
    const TSYSParamItem *param = params.FindParam(QString::fromUtf16(Param));
    if (!param || param->State != 1)
        return false;
    const QStringList named = param->ParamValue.split(u',');
    return std::any_of(named.begin(), named.end(), [&feature](const QString &name) {
        return name.trimmed().compare(feature, Qt::CaseInsensitive) == 0;
    });
}

const PropertyTable &TAlertItem::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TAlertItem, Id),
        QVX_FIELD(TAlertItem, CustId),
        QVX_FIELD(TAlertItem, Symbol),
        QVX_FIELD(TAlertItem, Field),
        QVX_FIELD(TAlertItem, Direction),
        QVX_FIELD(TAlertItem, Price),
        QVX_FIELD(TAlertItem, dtCreated, PropKind::DateTime),
        QVX_FIELD(TAlertItem, dtExpires, PropKind::DateTime),
        QVX_FIELD(TAlertItem, Note),
        QVX_FIELD(TAlertItem, State),
        QVX_FIELD(TAlertItem, dtFired, PropKind::DateTime),
        QVX_FIELD(TAlertItem, FiredPrice),
    });
    return table;
}
