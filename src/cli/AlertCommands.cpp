// alert add|list|delete and trail: alerts and trailing stops the server keeps.
#include "cli/CommandContext.h"
#include "foundation/ToolsTime.h"
#include "model/TAlerts.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/UClientTrading.h"
#include "session/UAppDM.h"

#include <QDate>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

struct Condition
{
    const char16_t *option;
    const char16_t *field;
    const char16_t *direction;
};

const Condition Conditions[] = {
    {u"bid-above", u"bid", u"above"},
    {u"bid-below", u"bid", u"below"},
    {u"ask-above", u"ask", u"above"},
    {u"ask-below", u"ask", u"below"},
};

// The alert the options describe; false with the error.
bool readAlert(CommandContext &c, TAlertItem &alert, QString &error)
{
    TAppDM &dm = c.session.dm();
    const QString symbol = c.args.value(u"symbol"_s);
    {
        QMutexLocker locker(&dm.Products->mutex());
        const TProductItem *p = dm.Products->FindProduct(symbol);
        if (!p) {
            error =
                symbol.isEmpty() ? u"--symbol SYM is needed"_s : u"unknown symbol %1"_s.arg(symbol);
            return false;
        }
        alert.Symbol = p->Symbol;
    }
    int given = 0;
    for (const Condition &k : Conditions) {
        const QString option = QString::fromUtf16(k.option);
        if (!c.args.has(option))
            continue;
        ++given;
        if (!c.args.price(option, alert.Price, error))
            return false;
        alert.Field = QString::fromUtf16(k.field);
        alert.Direction = QString::fromUtf16(k.direction);
    }
    if (given != 1) {
        error = u"one of --bid-above, --bid-below, --ask-above or --ask-below P is needed"_s;
        return false;
    }
    if (c.args.has(u"expires"_s)) {
        const QDate date = QDate::fromString(c.args.value(u"expires"_s), Qt::ISODate);
        if (!date.isValid()) {
            error = u"--expires takes YYYY-MM-DD"_s;
            return false;
        }
        // The alert stays through that day (server time).
        alert.dtExpires = dateTimeFromQt(date.addDays(1).startOfDay(Qt::UTC));
    }
    alert.Note = c.args.value(u"note"_s);
    alert.CustId = dm.Customer->CustId;
    return true;
}

int alertAdd(CommandContext &c)
{
    TAlertItem alert;
    QString error;
    if (!readAlert(c, alert, error))
        return c.fail(ClientSession::Usage, error);
    if (!c.session.dm().Trading->AddAlert(alert, error))
        return c.fail(ClientSession::Refused, error);
    c.print(alert);
    return ClientSession::Ok;
}

int alertList(CommandContext &c)
{
    TAlerts alerts;
    QString error;
    if (!c.session.dm().Trading->GetAlerts(alerts, error))
        return c.fail(ClientSession::Refused, error);
    c.print(alerts, u"no alerts"_s);
    return ClientSession::Ok;
}

int alertDelete(CommandContext &c)
{
    int id = 0;
    QString error;
    if (!c.args.has(u"id"_s))
        return c.fail(ClientSession::Usage, u"--id N is needed"_s);
    if (!c.args.integer(u"id"_s, 1, std::numeric_limits<int>::max(), id, error))
        return c.fail(ClientSession::Usage, error);
    if (!c.session.dm().Trading->DeleteAlert(id, error))
        return c.fail(ClientSession::Refused, error);
    c.print(QJsonObject{{u"deleted"_s, id}});
    return ClientSession::Ok;
}

} // namespace

int cmdAlert(CommandContext &c)
{
    const QString word = c.args.word(1);
    if (word == u"add"_s)
        return alertAdd(c);
    if (word == u"list"_s)
        return alertList(c);
    if (word == u"delete"_s)
        return alertDelete(c);
    return c.fail(ClientSession::Usage, u"alert takes add, list or delete"_s);
}

int cmdTrail(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    TCustBillItem bill;
    const QString id = c.args.value(u"bill"_s);
    {
        QMutexLocker locker(&dm.Positions->mutex());
        const TCustBillItem *open = id.isEmpty() ? nullptr : dm.Positions->FindBill(id);
        if (!open)
            return c.fail(ClientSession::Usage,
                          id.isEmpty() ? u"--bill ID is needed"_s : u"no position %1"_s.arg(id));
        open->AssignTo(bill);
    }
    int points = -1;
    QString error;
    if (!c.args.has(u"points"_s))
        return c.fail(ClientSession::Usage, u"--points N is needed (0 removes)"_s);
    if (!c.args.integer(u"points"_s, 0, 1000000, points, error))
        return c.fail(ClientSession::Usage, error);
    bill.StopMPips = points;
    if (!dm.Trading->SetTrailing(bill, error))
        return c.fail(ClientSession::Refused, error);
    // The answer follows the bill's push: the list holds the stop it moved to.
    QMutexLocker locker(&dm.Positions->mutex());
    if (const TCustBillItem *now = dm.Positions->FindBill(bill.BillId))
        now->AssignTo(bill);
    c.print(QJsonObject{{u"BillId"_s, bill.BillId},
                        {u"Symbol"_s, bill.Symbol},
                        {u"points"_s, points},
                        {u"Stop"_s, c.figures.price(bill.Symbol, bill.Stop)}});
    return ClientSession::Ok;
}
