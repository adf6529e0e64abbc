#pragma once

#include <QString>

class QWidget;

// Modal information box with the caption "信息".
void ShowInfo(QWidget *window, const QString &text);
// Modal Yes/No box with the caption "询问"; true for Yes.
bool AskYesNo(QWidget *window, const QString &text);
// Opens the address in the system's browser; "http://" is put in front unless the
// text names it. No program is started through a shell.
bool OpenUrl(const QString &text);
// The address OpenUrl opens for text.
QString UrlForText(const QString &text);
