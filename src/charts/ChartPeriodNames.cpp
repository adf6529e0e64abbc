#include "charts/ChartPeriodNames.h"

using namespace Qt::StringLiterals;

namespace ChartPeriodNames {

namespace {

struct Period
{
    int minutes;
    const char16_t *caption;
    TWeekStyle style;
};

constexpr Period Periods[] = {
    {1, u"M1", TWeekStyle::wsMin1},      {5, u"M5", TWeekStyle::wsMin5},
    {10, u"M10", TWeekStyle::wsMin10},   {15, u"M15", TWeekStyle::wsMin15},
    {30, u"M30", TWeekStyle::wsMin30},   {60, u"H1", TWeekStyle::wsH1},
    {120, u"H2", TWeekStyle::wsMin30},   {240, u"H4", TWeekStyle::wsH4},
    {1440, u"D1", TWeekStyle::wsDay},    {10080, u"W1", TWeekStyle::wsWeek},
    {43200, u"MN", TWeekStyle::wsMonth},
};

const Period *find(int minutes)
{
    for (const Period &p : Periods) {
        if (p.minutes == minutes)
            return &p;
    }
    return nullptr;
}

} // namespace

QString TabCaption(int minutes)
{
    const Period *p = find(minutes);
    return p ? QString::fromUtf16(p->caption) : QString();
}

TWeekStyle WeekStyleOf(int minutes)
{
    const Period *p = find(minutes);
    return p ? p->style : TWeekStyle::wsMin30;
}

int MinutesOf(TWeekStyle style)
{
    for (const Period &p : Periods) {
        if (p.style == style)
            return p.minutes;
    }
    return 0;
}

QString WeekCaption(TWeekStyle style)
{
    static const QString captions[] = {u"1分钟"_s,  u"5分钟"_s, u"10分钟"_s, u"15分钟"_s,
                                       u"30分钟"_s, u"1小时"_s, u"4小时"_s,  u"日线"_s,
                                       u"周线"_s,   u"月线"_s,  u"分笔线"_s};
    const int index = int(style);
    return index >= 0 && index < int(std::size(captions)) ? captions[index] : QString();
}

} // namespace ChartPeriodNames
