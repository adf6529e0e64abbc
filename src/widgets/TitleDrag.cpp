#include "widgets/TitleDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

class TitleDrag final : public QObject
{
public:
    explicit TitleDrag(QWidget *strip) : QObject(strip), m_strip(strip) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        QWidget *window = m_strip->window();
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            if (window->windowHandle() && window->windowHandle()->startSystemMove())
                return true;
            m_offset = mouse->globalPosition().toPoint() - window->frameGeometry().topLeft();
            return true;
        }
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            window->move(mouse->globalPosition().toPoint() - m_offset);
            return true;
        }
        return false;
    }

private:
    QWidget *m_strip;
    QPoint m_offset;
};

} // namespace

void InstallTitleDrag(QWidget *strip)
{
    strip->installEventFilter(new TitleDrag(strip));
}
