#include "formula/FormulaSamples.h"

#include "formula/gongsi.h"

using namespace Qt::StringLiterals;

namespace FormulaSamples {

void Feed(TGS &engine, bool withVolume)
{
    static const double Close[] = {0.191, 0.382, 0.5, 0.618, 0.809, 1.0};
    static const double Volume[] = {100, 101, 102, 103, 104, 105};
    static const double Date[] = {20120101, 20120101, 20120102, 20120103, 20120104, 20120105};
    static const double Time[] = {1010, 1011, 1012, 1013, 1014, 1015};
    engine.AddSeriesData(u"Close"_s, Close, 6);
    if (withVolume)
        engine.AddSeriesData(u"VOL"_s, Volume, 6);
    engine.AddSeriesData(u"Date"_s, Date, 6);
    engine.AddSeriesData(u"Time"_s, Time, 6);
}

} // namespace FormulaSamples
