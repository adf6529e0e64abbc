#include "session/Registration.h"

#include "foundation/ToolsText.h"
#include "model/UCustomers.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "session/UAppDM.h"

using namespace Qt::StringLiterals;

namespace {

bool filled(const QString &text, int maxLength)
{
    const QString t = TrimText(text);
    return !t.isEmpty() && t.size() <= maxLength;
}

bool phone(const QString &text)
{
    const QString t = TrimText(text);
    return t.size() <= 20 && IsPhoneNumber(t);
}

} // namespace

QString FirstInvalidRegistrationField(const RegistrationFields &f)
{
    if (!filled(f.name, 15))
        return u"name"_s;
    if (!filled(f.area, 20))
        return u"area"_s;
    if (!IsIdNumber(TrimText(f.idCard)))
        return u"idcard"_s;
    if (!filled(f.email, 30))
        return u"email"_s;
    if (!filled(f.address, 100))
        return u"address"_s;
    if (!phone(f.tel))
        return u"tel"_s;
    if (!phone(f.mobile))
        return u"mobile"_s;
    return QString();
}

bool RegisterPracticeAccount(TAppDM &dm, const RegistrationFields &f, QString &newId, QString &text)
{
    if (!dm.ConnectPracticeServer(text))
        return false;
    TCustomerItem customer;
    customer.FirstName = TrimText(f.name);
    customer.itype = 0;
    customer.IDCard = f.idCard;
    customer.Area = f.area;
    customer.Address = f.address;
    customer.Tel = f.tel;
    customer.Mobile = f.mobile;
    customer.Email = f.email;
    dm.Trading->SetActive(true);
    QString refusal;
    if (!dm.Trading->NewAccount(customer, refusal) || TrimText(customer.CustId).isEmpty()) {
        text =
            dm.Resources->GetText(QString(), u"RegistCustFailed"_s, u"注册账户失败,请稍后再试."_s);
        return false;
    }
    newId = customer.CustId;
    text = dm.Resources
               ->GetText(QString(), u"RegistCustSuccess"_s, u"注册账户成功, 登录名: %s  密码: %s"_s)
               .replace(u"%s"_s, newId);
    return true;
}
