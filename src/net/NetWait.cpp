#include "net/NetWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {
constexpr qint64 SliceMs = 10;
}

bool waitUntil(int timeoutMs, const std::function<bool()> &done, QPointer<QEventLoop> *slice,
               const std::function<void()> &eachSlice)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        QEventLoop loop;
        if (slice)
            *slice = &loop;
        QTimer::singleShot(std::chrono::milliseconds(std::min(SliceMs, left)), Qt::PreciseTimer,
                           &loop, &QEventLoop::quit);
        loop.exec();
        if (eachSlice)
            eachSlice();
    }
    return done();
}

void wakeWaiter(const QPointer<QEventLoop> &slice)
{
    if (slice)
        slice->quit();
}
