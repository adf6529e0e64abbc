#pragma once

#include <QPointer>
#include <functional>

class QEventLoop;

// Keeps the event loop running (network notices, timers, user input) in slices of
// at most 10 ms until done() holds or timeoutMs have passed. Each slice is a nested
// event loop published through slice, so whoever makes done() true can end the
// slice at once. Returns done() at the end.
bool waitUntil(int timeoutMs, const std::function<bool()> &done,
               QPointer<QEventLoop> *slice = nullptr, const std::function<void()> &eachSlice = {});

// Ends the published slice of a waiter, if it is running.
void wakeWaiter(const QPointer<QEventLoop> &slice);
