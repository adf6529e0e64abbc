#include "model/UCompanys.h"

#include "model/ReportLayouts.h"

using namespace Qt::StringLiterals;

#define F(Name, ...) QVX_FIELD(TCompanyItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TCompanyItem::properties() const
{
    static const PropertyTable table({
        F(CompId),
        F(PCompID),
        F(Password),
        F(Grade),
        F(CName),
        F(ShortName),
        F(HomePage),
        F(Email),
        F(Address),
        F(PostCode),
        F(Fax),
        F(Tel),
        F(Linker),
        F(Mobile),
        F(Comm),
        F(Mnmt),
        F(PCustIdPrefix),
        F(POrderIdPrefix),
        F(CustIdPrefix),
        F(OrderIdPrefix),
        F(QtyList),
        F(state),
        F(Online),
        F(dtOpen, PropKind::DateTime),
        F(dtLogin, PropKind::DateTime),
        F(dtLogout, PropKind::DateTime),
        F(IPLogin),
    });
    return table;
}
#undef F

bool TCompanyItem::ReadFromServer(const char *buffer, qsizetype length)
{
    TCompanyItem decoded;
    qsizetype used = 0;
    if (!decoded.ReadObjectFromBuf(buffer, length, used))
        return false;
    decoded.Online = Online;
    return decoded.AssignTo(*this);
}

bool TCompanys::SaveToDataSet(MemTable &table) const
{
    return SaveRecordsWithoutSecret(*this, table, u"Password"_s);
}

void TCompanys::CreateFields(MemTable &table)
{
    CreateLayout(table, CompanyLayout());
}
