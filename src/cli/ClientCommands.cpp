#include "cli/ClientCommands.h"

#include "app/UAppDM.h"
#include "cli/CommandContext.h"
#include "foundation/PropertyTable.h"
#include "foundation/RecordJson.h"
#include "foundation/UCollectionEx.h"
#include "model/UProducts.h"
#include "net/NetWait.h"
#include "quotes/UTickContainer.h"

#include <QJsonDocument>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

struct Command
{
    const char16_t *name;
    CommandFn run;
    bool needsLogin;
};

const Command Commands[] = {
    {u"login", cmdLogin, true},     {u"products", cmdList, true}, {u"positions", cmdList, true},
    {u"pending", cmdList, true},    {u"history", cmdList, true},  {u"quotes", cmdQuotes, true},
    {u"watch", cmdQuotes, true},    {u"order", cmdOrder, true},   {u"close", cmdClose, true},
    {u"modify", cmdModify, true},   {u"cancel", cmdCancel, true}, {u"passwd", cmdPasswd, true},
    {u"refresh", cmdRefresh, true}, {u"funds", cmdFunds, true},   {u"fundsumm", cmdFunds, true},
    {u"bars", cmdBars, true},       {u"ping", cmdPing, false},    {u"register", cmdRegister, false},
};

const QStringList Flags = {u"debug"_s, u"live"_s, u"json"_s, u"csv"_s};

const Command *find(const QString &name)
{
    for (const Command &c : Commands)
        if (name == QStringView(c.name))
            return &c;
    return nullptr;
}

QString recordLine(const QJsonObject &object)
{
    QStringList pairs;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        QString text;
        if (v.isArray())
            text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
        else if (v.isBool())
            text = v.toBool() ? u"true"_s : u"false"_s;
        else
            text = v.toVariant().toString();
        pairs << it.key() + u'=' + text;
    }
    return pairs.join(u"  "_s);
}

} // namespace

bool isClientCommand(const QString &command)
{
    return find(command) != nullptr;
}

void CommandContext::print(const QJsonObject &object)
{
    if (json())
        out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << u'\n';
    else
        out << recordLine(object) << u'\n';
    out.flush();
}

void CommandContext::print(const PublishedObject &record, const QJsonObject &extra)
{
    QJsonObject object = recordToJson(record);
    // Password digests of customers and companies never reach the screen.
    for (const QString &key : object.keys())
        if (key.compare(u"password"_s, Qt::CaseInsensitive) == 0)
            object.remove(key);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    print(object);
}

void CommandContext::print(const TCollectionEx &records)
{
    QMutexLocker locker(&records.mutex());
    for (qsizetype i = 0; i < records.Count(); ++i)
        print(*records.Item(i));
}

int CommandContext::fail(int code, const QString &text)
{
    err << text.simplified() << u'\n';
    err.flush();
    return code;
}

bool CommandContext::waitFor(int ms, const std::function<bool()> &done)
{
    return waitUntil(ms, done);
}

bool CommandContext::waitForQuote(const QString &symbol, int ms)
{
    TAppDM &dm = session.dm();
    dm.RegisterQuoteObservers();
    dm.ConnectQuotes(true);
    return waitFor(ms, [&] {
        const TProductItem *p = dm.Products->FindProduct(symbol);
        return p && p->Bid > 0 && p->Ask > 0;
    });
}

int runClientCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliArgs parsed(args, Flags);
    const Command *command = find(parsed.command());
    ClientSession session(parsed);
    CommandContext context{parsed, session, out, err};
    if (!parsed.ok() || !command)
        return context.fail(ClientSession::Usage,
                            parsed.ok() ? u"unknown command %1"_s.arg(parsed.command())
                                        : parsed.error());
    QString error;
    if (!session.open(error))
        return context.fail(ClientSession::Usage, error);
    if (command->needsLogin) {
        const int code = session.login(error);
        if (code != ClientSession::Ok)
            return context.fail(code, error);
    }
    return command->run(context);
}
