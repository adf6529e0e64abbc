#pragma once

#include "cli/CliArgs.h"
#include "cli/ClientSession.h"
#include "cli/PlainFigures.h"

#include <QJsonObject>
#include <QTextStream>

class PublishedObject;
class TCollectionEx;

// What every client command gets: its options, the session and the output.
struct CommandContext
{
    const CliArgs &args;
    ClientSession &session;
    QTextStream &out;
    QTextStream &err;
    PlainFigures figures;

    bool json() const { return args.flag(QStringLiteral("json")); }
    // One record: a JSON object a line with --json (JSON Lines), else "Name=value"
    // pairs; figures as PlainFigures makes them.
    void print(const PublishedObject &record, const QJsonObject &extra = {});
    void print(const QJsonObject &object);
    // Every record; an empty list prints none in plain output and no line in JSON.
    void print(const TCollectionEx &records, const QString &none = QString());
    // A failure text on one line; returns code.
    int fail(int code, const QString &text);
    // Runs the event loop until done() or ms have passed.
    bool waitFor(int ms, const std::function<bool()> &done);
    // Starts the quote stream and waits for a first quote of symbol.
    bool waitForQuote(const QString &symbol, int ms);
    // Starts the quote stream and waits, at most the request time-out, for a quote
    // of every open position's product, so the account's figures are revalued as
    // the terminal's are. False (the figures as last known) when one did not come.
    bool waitForRevaluedAccount();
};

using CommandFn = int (*)(CommandContext &);

int cmdLogin(CommandContext &c);
int cmdList(CommandContext &c);
int cmdQuotes(CommandContext &c);
int cmdOrder(CommandContext &c);
int cmdClose(CommandContext &c);
int cmdModify(CommandContext &c);
int cmdCancel(CommandContext &c);
int cmdPasswd(CommandContext &c);
int cmdRefresh(CommandContext &c);
int cmdFunds(CommandContext &c);
int cmdBars(CommandContext &c);
int cmdPing(CommandContext &c);
int cmdRegister(CommandContext &c);
int cmdReport(CommandContext &c);
int cmdBacktest(CommandContext &c);
int cmdAlert(CommandContext &c);
int cmdTrail(CommandContext &c);
