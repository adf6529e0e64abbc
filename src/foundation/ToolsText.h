#pragma once

#include <QString>
#include <QStringList>

// Text helpers of the tool box.
// Removes blanks and control characters (code points up to U+0020) at both ends.
QString TrimText(const QString &text);
QString TakeToken(QString &text, QChar separator);
QString TakeBetween(QString &text, const QString &openText, const QString &closeText);
QString TakeUntil(QString &text, const QString &separator);
void SplitText(const QString &text, const QString &separator, QStringList &list, bool keepEmpty);
bool IsIdNumber(const QString &text);
bool IsPhoneNumber(const QString &text);
