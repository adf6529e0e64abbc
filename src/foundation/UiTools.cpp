#include "foundation/UiTools.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

using namespace Qt::StringLiterals;

void ShowInfo(QWidget *window, const QString &text)
{
    QMessageBox::information(window, u"信息"_s, text);
}

bool AskYesNo(QWidget *window, const QString &text)
{
    return QMessageBox::question(window, u"询问"_s, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString UrlForText(const QString &text)
{
    return text.contains(u"http"_s, Qt::CaseInsensitive) ? text : u"http://"_s + text;
}

bool OpenUrl(const QString &text)
{
    return QDesktopServices::openUrl(QUrl(UrlForText(text)));
}
