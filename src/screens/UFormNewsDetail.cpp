#include "screens/UFormNewsDetail.h"

#include "widgets/SafeTextBrowser.h"

#include <QEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormNewsDetail::TFormNewsDetail(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_viewer(new TSafeTextBrowser)
{
    setObjectName(u"FormNewsDetail"_s);
    setWindowTitle(u"News"_s);
    m_viewer->setObjectName(u"HTMLViewer1"_s);
    m_viewer->setFrameShape(QFrame::NoFrame);
    QFont f = m_viewer->font();
    f.setPointSize(10);
    m_viewer->setFont(f);
    m_viewer->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewer);
    resize(557, 373);
}

void TFormNewsDetail::ShowItem(const QString &caption, const QString &html)
{
    setWindowTitle(caption);
    m_viewer->setHtml(html);
    if (!isVisible() && parentWidget()) {
        const QWidget *main = parentWidget()->window();
        move(main->geometry().center() - rect().center());
    }
    show();
    raise();
}

bool TFormNewsDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewer->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
