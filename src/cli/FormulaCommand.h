#pragma once

#include <QStringList>

class QTextStream;

// qvxcli formula (--file F | --text T | --indicator NAME [--library FILE])
//                --bars BARS.csv [--param NAME=VALUE]... [--translated] [--json]
// Runs a formula over bars read from CSV (header; columns date as YYYYMMDD, time
// as hhmm, open, high, low, close, optional vol) and prints one CSV row per bar:
// "bar" and every output line's series, full precision, an empty cell for a
// missing value. --translated prints the translated program instead; --json prints
// the outputs, drawing items and parameters as one JSON object.
// Returns the exit code: 0 done, 1 compile or run error (the engine's text on err),
// 2 bad usage or unreadable input.
int runFormulaCommand(const QStringList &args, QTextStream &out, QTextStream &err);
