#include "model/UCustomers.h"

#include "model/ModelMath.h"
#include "model/ReportLayouts.h"
#include "model/UCustBillItem.h"

using namespace Qt::StringLiterals;

#define F(Name, ...) QVX_FIELD(TCustomerItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TCustomerItem::properties() const
{
    static const PropertyTable table({
        F(iCustId),
        F(CustId),
        F(password),
        F(itype),
        F(CompId),
        F(Sale),
        F(FirstName),
        F(LastName),
        F(IDCard),
        F(BankName),
        F(BankCode),
        F(Tel),
        F(Fax),
        F(Email),
        F(Mobile),
        F(Area),
        F(Address),
        F(State),
        F(bOnline),
        F(CommScale),
        F(MnmtScale),
        F(dtOpen, PropKind::DateTime),
        F(dtLogin, PropKind::DateTime),
        F(dtLogout, PropKind::DateTime),
        F(IPLogin),
        F(Currency),
        F(UnitSize),
        F(Leverage),
        F(DefaultQty),
        F(Balance),
        F(Equity),
        F(Qty),
        F(Amount),
        F(usedMrg),
        F(usedMrgScale),
        F(usblMrg),
        F(usblMrgScale),
        F(MC),
        F(MinMC),
        F(Comm),
        F(Mnmt),
        F(Prms),
        F(MTMpl),
        F(Netpl),
        F(OpenTrades),
    });
    return table;
}
#undef F

void TCustomerItem::SetBillLists(TCustBills *positions, TCustBills *pendingOrders)
{
    m_positions = positions;
    m_pending = pendingOrders;
}

void TCustomerItem::Recalc()
{
    if (!m_positions || !m_pending)
        return;
    const BillTotals t = m_positions->CustomerTotals(CustId);
    Netpl = t.mtmpl + t.comm + t.prms;
    Equity = (Balance + Netpl) - MC;
    usblMrg = Equity - t.usedMrg;
    usedMrgScale = Equity != 0 ? roundToCents(t.usedMrg / Equity * 100) : 0;
    usblMrgScale = 100 - usedMrgScale;
    Qty = qint32(t.qty);
    Amount = qint32(t.amount);
    usedMrg = t.usedMrg;
    MinMC = 0;
    Comm = t.comm;
    Mnmt = 0;
    Prms = t.prms;
    MTMpl = t.mtmpl;
    OpenTrades = t.count;
    Changed = true;
}

bool TCustomerItem::RecalcIfChanged()
{
    Changed = false;
    if (!m_positions || !m_pending || !(m_positions->Changed || m_pending->Changed))
        return false;
    Recalc();
    return true;
}

double TCustomerItem::RiskRatio() const
{
    return usedMrg != 0 ? roundToCents(Equity / usedMrg * 100) : 0;
}

bool TCustomerItem::ReadFromServer(const char *buffer, qsizetype length)
{
    TCustomerItem decoded;
    qsizetype used = 0;
    if (!decoded.ReadObjectFromBuf(buffer, length, used))
        return false;
    decoded.bOnline = bOnline;
    // Servers withhold digests: the one held since login (or the last change) stays,
    // for the password check and the re-login after a reconnect.
    if (decoded.password.isEmpty())
        decoded.password = password;
    return decoded.AssignTo(*this);
}

bool TCustomerItem::ApplyServerRecord(const char *buffer, qsizetype length)
{
    if (!ReadFromServer(buffer, length))
        return false;
    Recalc();
    m_notifier.get()->Announce(ListChange::Kind::Reset, {CustId});
    return true;
}

bool TCustomers::SaveToDataSet(MemTable &table) const
{
    return SaveRecordsWithoutSecret(*this, table, u"password"_s);
}

void TCustomers::CreateFields(MemTable &table)
{
    CreateLayout(table, CustomerLayout());
}
