#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

class QDateTime;

// The tool box: stateless helpers for paths, text, numbers, times, the password
// digest, payload compression and process handling. Times are day-count doubles
// (days since 1899-12-30, fraction = time of day); Unix seconds use the same clock.

// Paths
QString ExeFileName();
QString AppDir();
QString ExcludeTrailingSlash(const QString &path);
// Turns "\" into "/" and folds "//" into "/", each in one pass from the start.
QString NormalizePath(const QString &path);
QString JoinPath(const QStringList &parts);

// Text
// Removes blanks and control characters (code points up to U+0020) at both ends.
QString TrimText(const QString &text);
QString TakeToken(QString &text, QChar separator);
QString TakeBetween(QString &text, const QString &openText, const QString &closeText);
QString TakeUntil(QString &text, const QString &separator);
void SplitText(const QString &text, const QString &separator, QStringList &list, bool keepEmpty);
inline QString IfThenText(bool condition, const QString &a, const QString &b)
{
    return condition ? a : b;
}
bool IsIdNumber(const QString &text);
bool IsPhoneNumber(const QString &text);

// Numbers
QString FormatAmount(int decimals, bool blankIfZero, const QString &prefix, double value);
QString FormatPrice(int decimals, bool blankIfZero, const QString &prefix, double value);
int DigitsOfUnit(double unit);
bool SameValue6(double a, double b);
int CompareValue4(double a, double b);
void FillIntList(const QList<int> &values, QStringList &list, int limit);
void FillTextList(const QString &text, const QString &separator, QStringList &list, int limit,
                  bool keepEmpty);
void FillScaledList(const QList<int> &values, QStringList &list, double factor, int limit);
void FillScaledTextList(const QString &text, const QString &separator, QStringList &list,
                        double factor, int limit, bool keepEmpty);
int IndexOfListValue(const QStringList &list, double value);

// Time
double DateTimeNow();
double dateTimeFromQt(const QDateTime &dt);
QDateTime qtFromDateTime(double t);
qint64 UnixNow();
double UnixToDateTime(qint64 secs);
QString UnixTimeText(qint64 secs);
QString DateTimeText(double t);
int LocalZoneHours();
double ShiftZone(int fromHours, int toHours, double t);
// Formats with the classic picture letters (yyyy, mm, dd, hh, nn, ss, zzz; "/" is the
// date separator, ":" the time separator, quoted text is literal).
QString FormatDateTimeSep(const QString &format, QChar dateSep, double t);
QString FormatDateTimeSepShort(const QString &format, QChar dateSep, double t);
QString UnixFormatSep(qint64 secs, const QString &format, QChar dateSep);

// Other
QString PasswordDigest(const QString &password);
// Replaces data by its 4-byte little-endian size and a zlib stream. Level 0 stored,
// 1 fastest, 2 default, 3 best. Returns new size / old size, -1 for empty data.
double CompressStream(QByteArray &data, int level);
// Reverses CompressStream. Refuses a stated size above MaxInflatedSize and any
// stream that does not inflate to exactly the stated size; data is then unchanged.
bool DecompressStream(QByteArray &data);
inline constexpr qint64 MaxInflatedSize = 64 * 1024 * 1024;
bool IniReadBool(const QString &fileName, const QString &section, const QString &key,
                 bool defaultValue);

// Processes are matched by the executable's own path and the current user.
pid_t FindProcessByName(const QString &exePath);
// Asks the process to end, waits up to 5000 ms, then kills it. True when no such
// process runs any more.
bool KillProcessByName(const QString &exePath);
