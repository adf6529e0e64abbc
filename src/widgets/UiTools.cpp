#include "widgets/UiTools.h"

#include "foundation/USysDebugLog.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int runBox(QWidget *window, QMessageBox::Icon icon, const QString &caption, const QString &text,
           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, window);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void ShowInfo(QWidget *window, const QString &text)
{
    runBox(window, QMessageBox::Information, u"信息"_s, text, QMessageBox::Ok);
}

bool AskYesNo(QWidget *window, const QString &text)
{
    return runBox(window, QMessageBox::Question, u"询问"_s, text,
                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString UrlForText(const QString &text)
{
    return text.contains(u"http"_s, Qt::CaseInsensitive) ? text : u"http://"_s + text;
}

bool IsWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http"_s || scheme == u"https"_s);
}

bool OpenUrl(const QString &text)
{
    const QUrl url(UrlForText(text.trimmed()), QUrl::StrictMode);
    if (!IsWebUrl(url)) {
        DebugLogFmt("OpenUrl refused: %s", url.toDisplayString());
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void SetHint(QLineEdit &edit, const QString &hint)
{
    edit.setPlaceholderText(hint);
    // The edit's own margin (two pixels a side) and its frame around the text.
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const QMargins m = edit.textMargins();
    edit.setMinimumWidth(std::max(edit.minimumWidth(), edit.fontMetrics().horizontalAdvance(hint) +
                                                           2 * frame + 4 + m.left() + m.right()));
}
