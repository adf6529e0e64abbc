#include "session/AlertTexts.h"

#include "model/TAlerts.h"
#include "model/USYSResources.h"
#include "session/DisplayTexts.h"

using namespace Qt::StringLiterals;

namespace {

QString text(TSYSResources *resources, const QString &id, const QString &fallback)
{
    return resources ? resources->GetText(u"TAlerts"_s, id, fallback) : fallback;
}

} // namespace

QString AlertConditionText(const TAlertItem &alert, TSYSResources *resources)
{
    const bool bid = alert.Field == u"bid"_s;
    if (alert.Direction == u"above"_s)
        return bid ? text(resources, u"BidAbove"_s, u"买价高于"_s)
                   : text(resources, u"AskAbove"_s, u"卖价高于"_s);
    return bid ? text(resources, u"BidBelow"_s, u"买价低于"_s)
               : text(resources, u"AskBelow"_s, u"卖价低于"_s);
}

QString AlertStateText(const TAlertItem &alert, TSYSResources *resources)
{
    if (alert.State == u"fired"_s)
        return text(resources, u"Fired"_s, u"已触发"_s);
    if (alert.State == u"expired"_s)
        return text(resources, u"Expired"_s, u"已过期"_s);
    return text(resources, u"Active"_s, u"有效"_s);
}

QString AlertPriceText(double price)
{
    QString out = QString::number(price, 'f', 6);
    while (out.endsWith(u'0'))
        out.chop(1);
    if (out.endsWith(u'.'))
        out.chop(1);
    return out;
}

QString AlertEventText(const TAlertItem &alert, TSYSResources *resources)
{
    if (alert.State == u"fired"_s)
        return FillPlaceholders(text(resources, u"EventFired"_s, u"提醒触发 %s %s %s, 价格 %s"_s),
                                {alert.Symbol, AlertConditionText(alert, resources),
                                 AlertPriceText(alert.Price), AlertPriceText(alert.FiredPrice)});
    return FillPlaceholders(
        text(resources, u"EventExpired"_s, u"提醒过期 %s %s %s"_s),
        {alert.Symbol, AlertConditionText(alert, resources), AlertPriceText(alert.Price)});
}
