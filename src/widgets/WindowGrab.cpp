#include "widgets/WindowGrab.h"

#include "foundation/USysDebugLog.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QPixmap>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

class WindowGrabber final : public QObject
{
public:
    WindowGrabber(const QString &dir, QObject *parent) : QObject(parent), m_dir(dir) {}

    void grab(QWidget *w)
    {
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        const int n = ++m_counts[name];
        const QString file = QDir(m_dir).filePath(u"%1-%2.png"_s.arg(name).arg(n));
        // Written whole or not at all: a watcher may read it as soon as it exists.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || !w->grab().save(&out, "PNG") || !out.commit())
            DebugLogFmt("Window picture not written: %s", file);
    }
    void grabAll()
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (w->isVisible())
                grab(w);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->isVisible())
                grab(w); // the last picture of a window, as it closes
        } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            // After the first paint, so the picture shows what the user sees.
            if (w->isWindow())
                QTimer::singleShot(200, w, [this, w] {
                    if (w->isVisible())
                        grab(w);
                });
        }
        return false;
    }

private:
    QString m_dir;
    QHash<QString, int> m_counts;
};

} // namespace

void InstallWindowGrab(QObject *application)
{
    const QString dir = qEnvironmentVariable("QVX_GRAB_DIR");
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    auto *grabber = new WindowGrabber(dir, application);
    application->installEventFilter(grabber);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, grabber,
                     [grabber] { grabber->grabAll(); });
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, grabber);
    QObject::connect(notifier, &QSocketNotifier::activated, grabber, [grabber] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        grabber->grabAll();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}
