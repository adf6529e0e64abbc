#pragma once

#include <QString>

class QLineEdit;
class QUrl;
class QWidget;

// Modal information box with the caption "信息"; the text is shown as plain text.
void ShowInfo(QWidget *window, const QString &text);
// Modal Yes/No box with the caption "询问"; true for Yes.
bool AskYesNo(QWidget *window, const QString &text);
// Opens an http or https address in the system's browser; "http://" is put in
// front unless the text names it. Any other scheme is refused and logged; no
// program is started through a shell.
bool OpenUrl(const QString &text);
// The address OpenUrl opens for text.
QString UrlForText(const QString &text);
// Whether a link may be handed to the system's browser: http or https only.
bool IsWebUrl(const QUrl &url);
// Gives an edit its hint and room for it, so that no language cuts the hint.
void SetHint(QLineEdit &edit, const QString &hint);
