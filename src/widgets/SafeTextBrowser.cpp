#include "widgets/SafeTextBrowser.h"

#include "widgets/UiTools.h"

TSafeTextBrowser::TSafeTextBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { OpenUrl(url.toString()); });
}

QVariant TSafeTextBrowser::loadResource(int, const QUrl &)
{
    return {};
}
