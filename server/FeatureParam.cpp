#include "FeatureParam.h"

#include "ServerStore.h"
#include "model/TAlerts.h"
#include "model/USYSParams.h"

bool PublishFeatures(ServerStore &store, TSYSParams &params, const QString &value)
{
    const QString id = QString::fromUtf16(ServerFeatures::Param);
    for (qsizetype i = params.Count() - 1; i >= 0; --i)
        if (params.at(i)->ParamId.compare(id, Qt::CaseInsensitive) == 0)
            params.Delete(i);
    if (value.isEmpty())
        return store.remove(ServerStore::Keyed::SysParams, id);
    TSYSParamItem *param = params.Add();
    param->ParamId = id;
    param->ParamValue = value;
    param->State = 1;
    return store.put(ServerStore::Keyed::SysParams, id, param->encoded());
}
