#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

// One system parameter of the server.
class TSYSParamItem final : public TCollectionDBItem
{
public:
    QString ParamId;
    QString ParamValue;
    qint32 State = 0; // 1 = in force; any other value makes the parameter absent

    const PropertyTable &properties() const override;
};

// The server's system parameters.
class TSYSParams final : public TCollectionOf<TSYSParamItem, TCollectionDBEx>
{
public:
    TSYSParams();

    // First parameter whose ParamId equals id, ignoring case; nullptr when none.
    TSYSParamItem *FindParam(const QString &id) const;
    // The value as an integer when the parameter is in force and its text is a
    // valid integer; otherwise defaultValue.
    int ParamInt(const QString &id, int defaultValue) const;
    // The server clock's offset from UTC in hours (default -5); kept once a
    // non-zero value was read, since 0 means "not read yet".
    int ServerTimeZone();
    // The current time on the server's clock.
    double ServerNow();

    int LocalZone() const { return m_localZone; }

protected:
    const char *className() const override { return "TSYSParams"; }

private:
    int m_serverZone = 0;
    int m_localZone = 0;
};
