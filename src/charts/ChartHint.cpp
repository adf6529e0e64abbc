#include "charts/ChartHint.h"

#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsTime.h"

using namespace Qt::StringLiterals;

const QString KLineHintFormat =
    u"开:<b>%1</B>&nbsp;&nbsp;&nbsp;&nbsp;高:<b>%2</B>&nbsp;&nbsp;&nbsp;&nbsp;低:<b>%3</B>"
    "&nbsp;&nbsp;&nbsp;&nbsp;收:<b>%4</B>&nbsp;&nbsp;&nbsp;&nbsp;时间:<b>%5</B>"_s;

QString KLineHintText(const QString &format, double open, double high, double low, double close,
                      const QDateTime &time, int digits)
{
    const int d = qBound(0, digits, 10);
    auto price = [d](double v) { return FormatPrice(d, false, QString(), v); };
    const QString when =
        time.isValid() ? FormatDateTimeSepShort(u"yyyy.mm.dd hh:nn"_s, u'-', dateTimeFromQt(time))
                       : QString();
    // One pass over all five markers, so a value never becomes a marker.
    return format.arg(price(open), price(high), price(low), price(close), when);
}
