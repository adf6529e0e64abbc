#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

// Text helpers of the tool box.
// Removes blanks and control characters (code points up to U+0020) at both ends.
QString TrimText(const QString &text);
QString TakeToken(QString &text, QChar separator);
QString TakeBetween(QString &text, const QString &openText, const QString &closeText);
QString TakeUntil(QString &text, const QString &separator);
void SplitText(const QString &text, const QString &separator, QStringList &list, bool keepEmpty);
bool IsIdNumber(const QString &text);
bool IsPhoneNumber(const QString &text);

// One backslash escape: the character and the letter after the backslash.
struct BackslashCode
{
    char16_t plain;
    char16_t code;
};
// Every character of text that codes names becomes a backslash and its letter
// (a backslash itself must be among them).
QString EscapeText(QStringView text, std::initializer_list<BackslashCode> codes);
// The reverse; a backslash before a letter codes does not name stays as it is.
QString UnescapeText(QStringView text, std::initializer_list<BackslashCode> codes);
