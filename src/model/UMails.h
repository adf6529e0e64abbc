#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

// A message the server pushed to the customer.
class TMailItem final : public TCollectionDBItem
{
public:
    qint32 FId = 0;
    double dt = 0; // sent
    QString mailfrom;
    QString mailto;
    QString subject;
    QString content;
    double dtStart = 0; // valid from
    double dtEnd = 0;   // valid until
    qint32 cType = 0;
    QString remark;
    qint32 itype = 0;
    qint32 sendok = 0;
    qint32 state = 0;

    const PropertyTable &properties() const override;
};

class TMails final : public TCollectionOf<TMailItem, TCollectionDBEx>
{
protected:
    const char *className() const override { return "TMails"; }
};
