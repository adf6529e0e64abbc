#include "model/USYSParams.h"

#include "foundation/ToolsTime.h"
#include "foundation/SameId.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

const PropertyTable &TSYSParamItem::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TSYSParamItem, ParamId),
        QVX_FIELD(TSYSParamItem, ParamValue),
        QVX_FIELD(TSYSParamItem, State),
    });
    return table;
}

TSYSParams::TSYSParams() : m_localZone(LocalZoneHours()) {}

TSYSParamItem *TSYSParams::FindParam(const QString &id) const
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count(); ++i)
        if (SameId(at(i)->ParamId, id))
            return at(i);
    return nullptr;
}

int TSYSParams::ParamInt(const QString &id, int defaultValue) const
{
    QMutexLocker locker(&mutex());
    const TSYSParamItem *param = FindParam(id);
    if (!param || param->State != 1)
        return defaultValue;
    bool ok = false;
    const int value = param->ParamValue.trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

int TSYSParams::ServerTimeZone()
{
    if (m_serverZone == 0)
        m_serverZone = ParamInt(u"ServerTimeZone"_s, -5);
    return m_serverZone;
}

double TSYSParams::ServerNow()
{
    return ShiftZone(m_localZone, ServerTimeZone(), DateTimeNow());
}
