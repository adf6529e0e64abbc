// login, the lists, passwd, refresh, funds and ping.
#include "cli/CommandContext.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsTime.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "reports/AccountReports.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"
#include "session/Registration.h"
#include "session/UAppDM.h"

#include <QDate>
#include <QMutexLocker>
#include <QTimeZone>

using namespace Qt::StringLiterals;

int cmdLogin(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    c.print(*dm.Customer, {{u"RiskRatio"_s, dm.Customer->RiskRatio()}});
    c.print(QJsonObject{{u"Server"_s, c.session.serverNumber()}, {u"Line"_s, c.session.line()}});
    return ClientSession::Ok;
}

namespace {

// --from and --to as server dates (whole days); false with the error when one is
// not a date or they are the wrong way round.
bool readSpan(CommandContext &c, double &start, double &end, QString &error)
{
    const QDate from = QDate::fromString(c.args.value(u"from"_s), Qt::ISODate);
    const QDate to = QDate::fromString(c.args.value(u"to"_s), Qt::ISODate);
    if (!from.isValid() || !to.isValid()) {
        error = u"--from and --to take YYYY-MM-DD"_s;
        return false;
    }
    if (to < from) {
        error = u"--to is before --from"_s;
        return false;
    }
    start = dateTimeFromQt(from.startOfDay(Qt::UTC));
    end = dateTimeFromQt(to.endOfDay(Qt::UTC));
    return true;
}

// The server hands out the mails it has not yet delivered when pushes start.
constexpr int MailWaitMs = 2000;

int printMail(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    bool arrived = false;
    QObject context;
    QObject::connect(dm.Trading.get(), &TClientTrading::OnMailsChanged, &context,
                     [&arrived] { arrived = true; });
    if (!dm.Trading->RequestPushStart())
        return c.fail(ClientSession::Usage,
                      u"%1 (%2)"_s.arg(dm.Trading->ErrorText(10002), c.session.tradeServer()));
    c.waitFor(std::min(MailWaitMs, dm.Trading->RequestTimeout), [&arrived] { return arrived; });
    c.print(*dm.Mails, u"no mail"_s);
    return ClientSession::Ok;
}

int printHistory(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    if (!c.args.has(u"from"_s) && !c.args.has(u"to"_s)) {
        c.print(*dm.Histories, u"no closed trades"_s);
        return ClientSession::Ok;
    }
    TCustBill_Query query;
    query.CustId = dm.Customer->CustId;
    query.BillState = 1;
    query.subCust = 1;
    QString error;
    if (!readSpan(c, query.dtStart, query.dtEnd, error))
        return c.fail(ClientSession::Usage, error);
    TCustHistorys history;
    if (!dm.Trading->QueryHistory(query, history))
        return c.fail(dm.Trading->LastRequestAnswered() ? ClientSession::Refused
                                                        : ClientSession::Usage,
                      dm.Trading->ErrorText(dm.Trading->LastRequestAnswered() ? 10001 : 10002));
    c.print(history, u"no closed trades"_s);
    return ClientSession::Ok;
}

} // namespace

int cmdList(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    const QString what = c.args.command();
    if (what == u"products"_s)
        c.print(*dm.Products, u"no products"_s);
    else if (what == u"positions"_s)
        c.print(*dm.Positions, u"no open positions"_s);
    else if (what == u"pending"_s)
        c.print(*dm.PendingOrders, u"no pending orders"_s);
    else if (what == u"mail"_s)
        return printMail(c);
    else
        return printHistory(c);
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
    QObject::connect(dm.Customer->Notifier(), &TListNotifier::listChanged, dm.Trading.get(),
                     [&] { changed = true; });
    dm.RefreshAccount();
    if (!c.waitFor(dm.Trading->RequestTimeout, [&] { return changed; }))
        return c.fail(ClientSession::Unreachable, dm.Trading->ErrorText(ErrorIds::NoAnswer));
    c.print(*dm.Customer, {{u"RiskRatio"_s, dm.Customer->RiskRatio()}});
    return ClientSession::Ok;
}

int cmdFunds(CommandContext &c)
{
    double start = 0, end = 0;
    QString error;
    if (!readSpan(c, start, end, error))
        return c.fail(ClientSession::Usage, error);
    TAppDM &dm = c.session.dm();
    TCustFund_Query query;
    query.CustId = dm.Customer->CustId;
    query.CompId = dm.Customer->CompId;
    query.CustiType = dm.Customer->itype;
    query.dtStart = start;
    query.dtEnd = end;
    bool ok = false;
    if (c.args.command() == u"funds"_s) {
        TCustFunds funds;
        ok = dm.Trading->QueryFunds(query, funds);
        if (ok)
            c.print(funds, u"no bookings"_s);
    } else {
        TCustFundSumms summs;
        ok = dm.Trading->QueryFundSumms(query, summs);
        if (ok)
            c.print(summs, u"no bookings"_s);
    }
    if (!ok)
        return c.fail(
            dm.Trading->LastRequestAnswered() ? ClientSession::Refused : ClientSession::Unreachable,
            dm.Trading->ErrorText(dm.Trading->LastRequestAnswered() ? ErrorIds::Undecodable
                                                                    : ErrorIds::NoAnswer));
    return ClientSession::Ok;
}

namespace {

// Exactly one of --csv DIR, --html FILE and --pdf FILE: its name, or empty.
QString reportOutput(const CliArgs &args)
{
    QString chosen;
    for (const QString &name : {u"csv"_s, u"html"_s, u"pdf"_s}) {
        if (!args.has(name))
            continue;
        if (!chosen.isEmpty() || args.value(name).isEmpty())
            return QString();
        chosen = name;
    }
    return chosen;
}

bool writeReport(const QString &output, const QString &target, const ReportData &data, TAppDM &dm,
                 ReportKind kind, QString &error)
{
    if (output == u"csv"_s)
        return WriteReportCsv(data, target, error);
    TReportEngine engine;
    engine.LoadFromFile(TReportEngine::FileName(dm.AppDir, ReportName(kind)));
    const QString unavailable =
        dm.Resources->GetText(u"TfrmAccountRpt"_s, u"Unavailable"_s, u"（数据暂不可用）"_s);
    const QString html = RenderReportTemplate(engine.Layout(), data, unavailable);
    return output == u"html"_s ? WriteReportHtml(html, target, error)
                               : WriteReportPdf(html, target, error);
}

} // namespace

int cmdReport(CommandContext &c)
{
    const QString word = c.args.word(1);
    if (word != u"customer"_s && word != u"activity"_s)
        return c.fail(ClientSession::Usage, u"report takes customer or activity"_s);
    const ReportKind kind = word == u"customer"_s ? ReportKind::Customer : ReportKind::Activity;
    double start = 0, end = 0;
    QString error;
    if (!readSpan(c, start, end, error))
        return c.fail(ClientSession::Usage, error);
    const QString output = reportOutput(c.args);
    if (output.isEmpty())
        return c.fail(ClientSession::Usage,
                      u"report takes one of --csv DIR, --html FILE, --pdf FILE"_s);
    TAppDM &dm = c.session.dm();
    const ReportData data = BuildReportData(dm, kind, start, end);
    const QString target = c.args.value(output);
    if (!writeReport(output, target, data, dm, kind, error))
        return c.fail(ClientSession::Usage, error);
    QStringList unavailable;
    QJsonObject rows;
    for (const ReportDataset &set : data.sets) {
        rows.insert(set.name, set.table.rowCount());
        if (!set.available)
            unavailable.append(set.name);
    }
    c.print(QJsonObject{{u"Report"_s, word}, {u"File"_s, target}, {u"Rows"_s, rows}});
    // The file is written with those sections marked; the script still learns of it.
    if (!unavailable.isEmpty())
        return c.fail(ClientSession::Refused,
                      u"report written without %1: the server did not answer"_s.arg(
                          unavailable.join(u", "_s)));
    return ClientSession::Ok;
}

int cmdPing(CommandContext &c)
{
    const QString host = c.args.value(u"host"_s);
    int port = 0;
    QString error;
    if (!c.args.integer(u"port"_s, 1, 65535, port, error))
        return c.fail(ClientSession::Usage, error);
    if (host.isEmpty() || port == 0)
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
        return c.fail(
            dm.Trading->IsConnected() ? ClientSession::Refused : ClientSession::Unreachable, text);
    // A new practice account's password is its id, as the server set it.
    c.print(QJsonObject{{u"CustId"_s, newId}, {u"Password"_s, newId}});
    return ClientSession::Ok;
}
