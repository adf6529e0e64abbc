#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

class TSYSParams;

// A price alert the server keeps and checks on every quote of its symbol: it
// fires once when the quote's Field crosses Price in Direction.
class TAlertItem final : public TCollectionDBItem
{
public:
    qint32 Id = 0;
    QString CustId;
    QString Symbol;
    QString Field;     // "bid" or "ask"
    QString Direction; // "above" (fires at Price or higher) or "below"
    double Price = 0;
    double dtCreated = 0;
    double dtExpires = 0; // 0: never
    QString Note;
    QString State; // "active", "fired" or "expired"
    double dtFired = 0;
    double FiredPrice = 0;

    bool isActive() const { return State == QLatin1StringView("active"); }
    // Whether a quote of value meets the condition, to within eps.
    bool isMetBy(double value, double eps) const;
    // Field and Direction are the texts the server takes.
    bool hasValidCondition() const;

    const PropertyTable &properties() const override;
};

class TAlerts final : public TCollectionOf<TAlertItem, TCollectionDBEx>
{
protected:
    const char *className() const override { return "TAlerts"; }
};

// The system parameter in which a server names the requests it offers beyond the
// usual ones, a comma list.
namespace ServerFeatures {
inline constexpr const char16_t *Param = u"ServerFeatures";
inline constexpr const char16_t *Alerts = u"alerts";
inline constexpr const char16_t *Trailing = u"trailing";
// Whether params' ServerFeatures (when in force) names feature.
bool Offers(const TSYSParams &params, const QString &feature);
} // namespace ServerFeatures
