#pragma once

#include <QWidget>

class TSafeTextBrowser;

// "News": one item's text, reused for every item. Closing hides it; a
// double-click inside closes it. The HTML fetches nothing and opens only web links.
class TFormNewsDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormNewsDetail)

public:
    explicit TFormNewsDetail(QWidget *parent = nullptr);

    void ShowItem(const QString &caption, const QString &html);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TSafeTextBrowser *m_viewer;
};
