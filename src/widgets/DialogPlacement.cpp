#include "widgets/DialogPlacement.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>

namespace {

// Set on a dialog this placement moved, so that its next show centres it again
// while a dialog moved by its own code is left where it was put.
constexpr char Placed[] = "qvxCentred";

class DialogPlacer final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous show (restored from the task bar) keeps the place it had.
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->parentWidget() ||
            (dialog->testAttribute(Qt::WA_Moved) && !dialog->property(Placed).toBool()))
            return false;
        const QWidget *parent = dialog->parentWidget()->window();
        if (!parent->isVisible())
            return false;
        // The dialog's own show handling first (a message box takes its size there),
        // then the place; the window is mapped only after this event.
        static_cast<QObject *>(dialog)->event(event);
        const QRect client = parent->geometry();
        const QRect framed = parent->frameGeometry();
        const QMargins frame(client.left() - framed.left(), client.top() - framed.top(),
                             framed.right() - client.right(), framed.bottom() - client.bottom());
        const QScreen *screen = parent->screen();
        dialog->move(CentredDialogPosition(client, frame, dialog->size(),
                                           screen ? screen->availableGeometry() : QRect()));
        dialog->setProperty(Placed, true);
        return true;
    }
};

} // namespace

QPoint CentredDialogPosition(const QRect &parent, const QMargins &frame, const QSize &dialog,
                             const QRect &available)
{
    const QSize outer = dialog.grownBy(frame);
    QPoint at = parent.center() - QPoint(outer.width() / 2, outer.height() / 2);
    if (available.isValid()) {
        at.setX(qBound(available.left(), at.x(),
                       qMax(available.left(), available.right() + 1 - outer.width())));
        at.setY(qBound(available.top(), at.y(),
                       qMax(available.top(), available.bottom() + 1 - outer.height())));
    }
    return at;
}

void InstallDialogPlacement(QObject *application)
{
    application->installEventFilter(new DialogPlacer(application));
}
