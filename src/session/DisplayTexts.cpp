#include "session/DisplayTexts.h"

#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsTime.h"
#include "model/TraditionalText.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/USYSResources.h"

using namespace Qt::StringLiterals;

namespace {

const QString AccountLineDefault =
    u"账户 <B>%s</B>&nbsp;&nbsp;&nbsp;&nbsp;余额 <B>%s</B>&nbsp;&nbsp;&nbsp;&nbsp;净值 "
    "<B>%s</B>&nbsp;&nbsp;&nbsp;&nbsp;浮动盈亏 <B>%s</B>&nbsp;&nbsp;&nbsp;&nbsp;可用预付款 "
    "<B>%s</B>&nbsp;&nbsp;&nbsp;&nbsp;风险率 <B>%s</B>"_s;

QString money(double value)
{
    return FormatAmount(2, false, QString(), value);
}

} // namespace

QString FillPlaceholders(const QString &format, const QStringList &values)
{
    QString out;
    out.reserve(format.size() + 64);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
            if (next < values.size())
                out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

QString AccountLineFormat(TSYSResources *resources)
{
    return resources ? resources->GetText(u"TfrmExplorer"_s, u"AccountLine"_s, AccountLineDefault)
                     : AccountLineDefault;
}

AccountAlert AccountLineAlert(double riskRatio, int forceSellLevel)
{
    if (riskRatio == 0)
        return AccountAlert::None;
    if (riskRatio < forceSellLevel + 20)
        return AccountAlert::Red;
    return riskRatio < forceSellLevel + 50 ? AccountAlert::Amber : AccountAlert::None;
}

QStringList AccountLineValues(const TCustomerItem &c)
{
    return {c.CustId,       money(c.Balance), money(c.Equity),
            money(c.MTMpl), money(c.usblMrg), money(c.RiskRatio()) + u"%"_s};
}

QString BrandName(const TSYSResources &resources, const QString &softName)
{
    return resources.LanguageCode() == TSYSResources::Traditional ? ToTraditional(softName)
                                                                  : softName;
}

QString MainCaption(const QString &softName, const QString &accountTypeText,
                    const QString &firstName)
{
    return u"%1 (%2) %3"_s.arg(softName, accountTypeText, firstName);
}

QString MailAlertText(const QString &format, const TMailItem &mail)
{
    return FillPlaceholders(format, {mail.subject.toHtmlEscaped(), DateTimeText(mail.dt)});
}
