#include "cli/ClientCommands.h"

#include "cli/CommandContext.h"
#include "cli/PlainFigures.h"
#include "foundation/PropertyTable.h"
#include "foundation/UCollectionEx.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/NetWait.h"
#include "net/UClientTrading.h"
#include "quotes/UTickContainer.h"
#include "session/UAppDM.h"

#include <QJsonDocument>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

struct Command
{
    const char16_t *name;
    CommandFn run;
    bool needsLogin;
    QStringList values; // its own options that take a value
    QStringList flags;  // its own flags
    const char16_t *synopsis;
    const char16_t *about;
    int words = 1; // the command and the words it takes after it
};

const QStringList CommonValues = {u"dir"_s,       u"host"_s,      u"trade-port"_s, u"tick-port"_s,
                                  u"data-host"_s, u"data-port"_s, u"proxy"_s,      u"lang"_s,
                                  u"timeout"_s,   u"user"_s,      u"password"_s,   u"line"_s};
const QStringList CommonFlags = {u"debug"_s, u"live"_s, u"json"_s};

const QStringList Span = {u"from"_s, u"to"_s};

const Command Commands[] = {
    {u"login", cmdLogin, true, {}, {}, u"", u"logs in and prints the account and the server"},
    {u"products", cmdList, true, {}, {}, u"", u"lists the products"},
    {u"positions", cmdList, true, {}, {}, u"", u"lists the open positions"},
    {u"pending", cmdList, true, {}, {}, u"", u"lists the pending orders"},
    {u"history",
     cmdList,
     true,
     Span,
     {},
     u"[--from YYYY-MM-DD] [--to YYYY-MM-DD]",
     u"lists the closed trades (default: the last day)"},
    {u"mail", cmdList, true, {}, {}, u"", u"lists the account's mails"},
    {u"quotes",
     cmdQuotes,
     true,
     {u"count"_s, u"seconds"_s, u"symbol"_s},
     {u"follow"_s},
     u"[--symbol SYM] [--count N | --seconds S | --follow]",
     u"prints the latest quote of every product (or of SYM) once; --count, --seconds or "
     "--follow stream them"},
    {u"watch",
     cmdQuotes,
     true,
     {u"count"_s, u"seconds"_s, u"symbol"_s},
     {},
     u"[--symbol SYM] [--count N] [--seconds S]",
     u"streams quotes with the revalued positions and account, and the server's pushes"},
    {u"order",
     cmdOrder,
     true,
     {u"symbol"_s, u"side"_s, u"qty"_s, u"kind"_s, u"price"_s, u"stop"_s, u"limit"_s},
     {},
     u"--symbol SYM --side buy|sell --qty N [--kind MO|EL|ES] [--price P] [--stop P] "
     "[--limit P]",
     u"opens a market order (MO) or places a pending entry (EL, ES at --price); --stop and "
     "--limit are prices"},
    {u"close",
     cmdClose,
     true,
     {u"bill"_s, u"qty"_s},
     {},
     u"--bill ID [--qty N]",
     u"closes a position (all of it unless --qty)"},
    {u"modify",
     cmdModify,
     true,
     {u"bill"_s, u"stop"_s, u"limit"_s, u"price"_s},
     {},
     u"--bill ID [--stop P] [--limit P] [--price P]",
     u"changes the stop and limit of a position or pending order (0 removes one), or a "
     "pending order's entry price"},
    {u"cancel", cmdCancel, true, {u"bill"_s}, {}, u"--bill ID", u"cancels a pending order"},
    {u"passwd", cmdPasswd, true, {u"new"_s}, {}, u"--new PASSWORD", u"changes the password"},
    {u"refresh", cmdRefresh, true, {}, {}, u"", u"asks the server for the account again"},
    {u"funds",
     cmdFunds,
     true,
     Span,
     {},
     u"--from YYYY-MM-DD --to YYYY-MM-DD",
     u"lists deposits, withdrawals and bookings"},
    {u"fundsumm",
     cmdFunds,
     true,
     Span,
     {},
     u"--from YYYY-MM-DD --to YYYY-MM-DD",
     u"sums the bookings of a span"},
    {u"report",
     cmdReport,
     true,
     {u"from"_s, u"to"_s, u"csv"_s, u"html"_s, u"pdf"_s, u"text"_s, u"png"_s},
     {},
     u"customer|activity --from YYYY-MM-DD --to YYYY-MM-DD (--csv DIR | --html FILE | --pdf FILE "
     "| --text FILE | --png FILE)",
     u"writes the customer or activity report of a span: its datasets as CSV files, or the "
     "statement as HTML, PDF, plain text or PNG pages (FILE-1.png, ...)",
     2},
    {u"bars",
     cmdBars,
     true,
     {u"symbol"_s, u"period"_s},
     {u"csv"_s},
     u"--symbol SYM --period M1|M5|M15|M30|H1|H4|D1|W1|MN [--csv]",
     u"fetches bar history from the chart data server"},
    {u"backtest",
     cmdBacktest,
     false,
     {u"symbol"_s, u"period"_s, u"from"_s,      u"to"_s,      u"bars"_s,       u"contract-size"_s,
      u"point"_s,  u"digits"_s, u"indicator"_s, u"library"_s, u"text"_s,       u"param"_s,
      u"qty"_s,    u"spread"_s, u"stop"_s,      u"limit"_s,   u"commission"_s, u"deposit"_s,
      u"report"_s, u"trades"_s, u"sort"_s,      u"top"_s,     u"threads"_s},
     {},
     u"(--symbol SYM --period P [--from D --to D] | --bars FILE --contract-size N --point P "
     "[--digits D]) (--indicator NAME [--library FILE] | --text FORMULA) "
     "[--param NAME=V|NAME=FROM:TO:STEP]... [--qty N] [--spread POINTS] [--stop POINTS] "
     "[--limit POINTS] [--commission C] [--deposit D] [--report FILE.html|FILE.pdf] "
     "[--trades FILE.csv] [--sort net|pf|dd] [--top K] [--threads N]",
     u"replays a formula's ENTERLONG, EXITLONG, ENTERSHORT and EXITSHORT lines over bars: "
     "one trade a line, then the summary; a --param range runs every combination on every "
     "core, best first (Ctrl+C prints what is done)"},
    {u"alert",
     cmdAlert,
     true,
     {u"symbol"_s, u"bid-above"_s, u"bid-below"_s, u"ask-above"_s, u"ask-below"_s, u"expires"_s,
      u"note"_s, u"id"_s},
     {},
     u"add --symbol SYM (--bid-above P | --bid-below P | --ask-above P | --ask-below P) "
     "[--expires YYYY-MM-DD] [--note TEXT] | list | delete --id N",
     u"price alerts the server keeps and mails when they fire, with the terminal closed",
     2},
    {u"trail",
     cmdTrail,
     true,
     {u"bill"_s, u"points"_s},
     {},
     u"--bill ID --points N",
     u"sets a position's trailing stop, kept by the server: the stop follows the market N "
     "points behind (0 removes)"},
    {u"ping",
     cmdPing,
     false,
     {u"port"_s},
     {},
     u"--host H --port P",
     u"measures a connection to a server"},
    {u"register",
     cmdRegister,
     false,
     {u"name"_s, u"idcard"_s, u"area"_s, u"address"_s, u"tel"_s, u"mobile"_s, u"email"_s},
     {},
     u"--name N --idcard ID --area A --address A --tel T --mobile M --email E",
     u"registers a practice account and prints its id and password"},
};

const Command *find(const QString &name)
{
    for (const Command &c : Commands)
        if (name == QStringView(c.name))
            return &c;
    return nullptr;
}

const char16_t CommonHelp[] =
    u"common options:\n"
    "  --user ID --password PW     the account (else QVX_PASSWORD, else a prompt)\n"
    "  --live --line 0|1|2         a live server and its line\n"
    "  --dir DIR --debug           the installation; servers from CntConfig.ini\n"
    "  --host H --trade-port P --tick-port P --data-host H --data-port P\n"
    "  --proxy URL --lang Simplified|Traditional|English\n"
    "  --timeout MS                per request; a login is sent up to three times\n"
    "  --json                      JSON Lines\n"
    "exit codes: 0 done, 1 refused by the server, 2 bad usage or no server, 3 outcome "
    "unknown\n";

void printHelp(const Command &c, QTextStream &out)
{
    const bool login = c.needsLogin;
    out << u"usage: qvxcli %1 %2%3\n%4\n"_s.arg(QStringView(c.name),
                                                login ? u"--user ID "_s : QString(),
                                                QStringView(c.synopsis), QStringView(c.about));
    out << QStringView(CommonHelp);
}

} // namespace

QString clientCommandList()
{
    QStringList names;
    for (const Command &c : Commands)
        names << QString::fromUtf16(c.name);
    return names.join(u'|');
}

bool isClientCommand(const QString &command)
{
    return find(command) != nullptr;
}

void CommandContext::print(const QJsonObject &object)
{
    if (json())
        out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << u'\n';
    else
        out << PlainFigures::line(object) << u'\n';
    out.flush();
}

void CommandContext::print(const PublishedObject &record, const QJsonObject &extra)
{
    QJsonObject object = figures.record(record);
    // Password digests of customers and companies never reach the screen.
    for (const QString &key : object.keys())
        if (key.compare(u"password"_s, Qt::CaseInsensitive) == 0)
            object.remove(key);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    print(object);
}

void CommandContext::print(const TCollectionEx &records, const QString &none)
{
    QMutexLocker locker(&records.mutex());
    for (qsizetype i = 0; i < records.Count(); ++i)
        print(*records.Item(i));
    if (records.Count() == 0 && !json() && !none.isEmpty())
        out << none << u'\n';
    out.flush();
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

bool CommandContext::waitForRevaluedAccount()
{
    TAppDM &dm = session.dm();
    QStringList symbols;
    {
        QMutexLocker locker(&dm.Positions->mutex());
        for (qsizetype i = 0; i < dm.Positions->Count(); ++i)
            if (!symbols.contains(dm.Positions->at(i)->Symbol, Qt::CaseInsensitive))
                symbols.append(dm.Positions->at(i)->Symbol);
    }
    bool quoted = true;
    if (!symbols.isEmpty()) {
        dm.RegisterQuoteObservers();
        dm.ConnectQuotes(true);
        quoted = waitFor(dm.Trading->RequestTimeout, [&] {
            TTickData tick;
            for (const QString &symbol : std::as_const(symbols))
                if (!dm.Ticks->GetLastTick(symbol, tick))
                    return false;
            return true;
        });
    }
    dm.Customer->Recalc();
    return quoted;
}

int runClientCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Command *command = find(args.value(0));
    if (!command) {
        err << u"unknown command %1\n"_s.arg(args.value(0));
        return ClientSession::Usage;
    }
    const CliArgs parsed(
        args, {CommonValues + command->values, CommonFlags + command->flags, command->words});
    if (parsed.help()) {
        printHelp(*command, out);
        return ClientSession::Ok;
    }
    ClientSession session(parsed);
    CommandContext context{parsed, session, out, err, {}};
    if (!parsed.ok())
        return context.fail(ClientSession::Usage, parsed.error());
    QString error;
    if (!session.open(error))
        return context.fail(ClientSession::Usage, error);
    if (command->needsLogin) {
        const int code = session.login(error);
        if (code != ClientSession::Ok)
            return context.fail(code, error);
    }
    context.figures = PlainFigures(session.dm(), context.json());
    return command->run(context);
}
