#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>

// Calls act every 20 ms, in whatever event loop runs (a modal dialog's too), until
// it returns true or context goes.
inline void poll(QObject *context, std::function<bool()> act)
{
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        if (act()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

// Answers the next information box and keeps "caption|text".
inline void answerNextBox(QString *text)
{
    poll(qApp, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return false;
        *text = box->windowTitle() + QLatin1Char('|') + box->text();
        box->accept();
        return true;
    });
}
