#pragma once

#include <QStringList>

class QTextStream;

// qvxcli's terminal commands (login, products, positions, pending, history, quotes,
// watch, order, close, modify, cancel, passwd, refresh, funds, fundsumm, bars,
// ping, register, mail). Returns the exit code: 0 done, 1 refused by the server (its
// text on one line), 2 bad usage or unreachable servers, 3 an order whose outcome is
// unknown.
int runClientCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// True when command is one of them.
bool isClientCommand(const QString &command);
// Their names, "|"-separated, for the usage line.
QString clientCommandList();
