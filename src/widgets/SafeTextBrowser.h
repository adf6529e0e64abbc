#pragma once

#include <QTextBrowser>

// A viewer for HTML that comes from servers (mails, news): it loads no resource
// (no remote pictures, no local files) and hands only http and https links to the
// system's browser; every other link is refused and logged.
class TSafeTextBrowser final : public QTextBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSafeTextBrowser)

public:
    explicit TSafeTextBrowser(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;
};
