// login, the lists, passwd, refresh, funds and ping.
#include "app/Registration.h"
#include "app/UAppDM.h"
#include "cli/CommandContext.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsTime.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"

#include <QDate>

using namespace Qt::StringLiterals;

int cmdLogin(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    c.print(*dm.Customer, {{u"RiskRatio"_s, dm.Customer->RiskRatio()}});
    c.print(QJsonObject{{u"Server"_s, c.session.serverNumber()}, {u"Line"_s, c.session.line()}});
    return ClientSession::Ok;
}

int cmdList(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    const QString what = c.args.command();
    if (what == u"products"_s)
        c.print(*dm.Products);
    else if (what == u"positions"_s)
        c.print(*dm.Positions);
    else if (what == u"pending"_s)
        c.print(*dm.PendingOrders);
    else
        c.print(*dm.Histories);
    return ClientSession::Ok;
}

int cmdPasswd(CommandContext &c)
{
    const QString fresh = c.args.value(u"new"_s);
    if (fresh.isEmpty())
        return c.fail(ClientSession::Usage, u"passwd needs --new PASSWORD"_s);
    TAppDM &dm = c.session.dm();
    QString text;
    if (!dm.Trading->ChangePassword(dm.Customer->CustId, 0, PasswordDigest(fresh), text))
        return c.fail(ClientSession::Refused, text);
    c.print(QJsonObject{{u"CustId"_s, dm.Customer->CustId}, {u"PasswordChanged"_s, true}});
    return ClientSession::Ok;
}

int cmdRefresh(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    bool changed = false;
    QObject::connect(dm.Trading.get(), &TClientTrading::OnCustomerChanged, dm.Trading.get(),
                     [&] { changed = true; });
    dm.RefreshAccount();
    if (!c.waitFor(dm.Trading->RequestTimeout, [&] { return changed; }))
        return c.fail(ClientSession::Unreachable, dm.Trading->ErrorText(ErrorIds::NoAnswer));
    c.print(*dm.Customer, {{u"RiskRatio"_s, dm.Customer->RiskRatio()}});
    return ClientSession::Ok;
}

int cmdFunds(CommandContext &c)
{
    const QDate from = QDate::fromString(c.args.value(u"from"_s), Qt::ISODate);
    const QDate to = QDate::fromString(c.args.value(u"to"_s), Qt::ISODate);
    if (!from.isValid() || !to.isValid())
        return c.fail(ClientSession::Usage, u"--from and --to take YYYY-MM-DD"_s);
    TAppDM &dm = c.session.dm();
    TCustFund_Query query;
    query.CustId = dm.Customer->CustId;
    query.CompId = dm.Customer->CompId;
    query.CustiType = dm.Customer->itype;
    query.dtStart = dateTimeFromQt(from.startOfDay());
    query.dtEnd = dateTimeFromQt(to.endOfDay());
    bool ok = false;
    if (c.args.command() == u"funds"_s) {
        TCustFunds funds;
        ok = dm.Trading->QueryFunds(query, funds);
        if (ok)
            c.print(funds);
    } else {
        TCustFundSumms summs;
        ok = dm.Trading->QueryFundSumms(query, summs);
        if (ok)
            c.print(summs);
    }
    if (!ok)
        return c.fail(dm.Trading->LastRequestAnswered() ? ClientSession::Refused
                                                        : ClientSession::Unreachable,
                      dm.Trading->ErrorText(dm.Trading->LastRequestAnswered()
                                                ? ErrorIds::Undecodable
                                                : ErrorIds::NoAnswer));
    return ClientSession::Ok;
}

int cmdPing(CommandContext &c)
{
    bool ok = true;
    const QString host = c.args.value(u"host"_s);
    const int port = c.args.integer(u"port"_s, 0, &ok);
    if (host.isEmpty() || !ok || port <= 0)
        return c.fail(ClientSession::Usage, u"ping needs --host H --port P"_s);
    qint64 elapsed = 0;
    if (!c.session.dm().ProbeHost(host, port, elapsed))
        return c.fail(ClientSession::Unreachable, u"%1:%2 did not answer"_s.arg(host).arg(port));
    c.print(QJsonObject{{u"Host"_s, host}, {u"Port"_s, port}, {u"Milliseconds"_s, elapsed}});
    return ClientSession::Ok;
}

int cmdRegister(CommandContext &c)
{
    RegistrationFields fields;
    fields.name = c.args.value(u"name"_s);
    fields.idCard = c.args.value(u"idcard"_s);
    fields.area = c.args.value(u"area"_s);
    fields.address = c.args.value(u"address"_s);
    fields.tel = c.args.value(u"tel"_s);
    fields.mobile = c.args.value(u"mobile"_s);
    fields.email = c.args.value(u"email"_s);
    const QString invalid = FirstInvalidRegistrationField(fields);
    if (!invalid.isEmpty())
        return c.fail(ClientSession::Usage, u"--%1 is missing or not valid"_s.arg(invalid));
    TAppDM &dm = c.session.dm();
    QString newId;
    QString text;
    if (!RegisterPracticeAccount(dm, fields, newId, text))
        return c.fail(dm.Trading->IsConnected() ? ClientSession::Refused : ClientSession::Unreachable,
                      text);
    c.print(QJsonObject{{u"CustId"_s, newId}});
    return ClientSession::Ok;
}
