#pragma once

#include <QString>

// Appends one line "<date> <time>;<text>" (CR LF) to the debug log, a file beside
// the executable named after it with ".log". The file stays open and every line is
// written through at once; at 10 MiB it becomes "<name>.1" (replacing the one
// before) and a new file starts. Failures are silent. Safe to call from any thread.
void DebugLog(const QString &text);

// Replaces each %s and %d of format, in order, with the next argument.
template <typename... Args> void DebugLogFmt(const char *format, const Args &...args);

// Where the log goes: beside the executable unless a test redirects it.
QString DebugLogFileName();
void SetDebugLogFileName(const QString &fileName);

namespace debuglog_detail {
QString toText(const QString &v);
QString toText(const char *v);
QString toText(qint64 v);
inline QString toText(int v)
{
    return toText(qint64(v));
}
inline QString toText(unsigned v)
{
    return toText(qint64(v));
}
QString format(const char *format, const QString *args, int count);
} // namespace debuglog_detail

template <typename... Args> void DebugLogFmt(const char *format, const Args &...args)
{
    const QString texts[] = {debuglog_detail::toText(args)..., QString()};
    DebugLog(debuglog_detail::format(format, texts, int(sizeof...(Args))));
}
