#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class QPropertyAnimation;
class QTimer;
class QToolButton;

// The pop-up of new server messages at the bottom right of the screen: it fades
// in, shows for 5000 ms, stays while the mouse is over it and fades out. It keeps
// the messages that arrived while it showed ("Messages 2 of 3"); a click asks for
// the broadcast dialog.
class TMailAlert final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMailAlert)

public:
    static constexpr int ShowMs = 5000;
    static constexpr int FadeMs = 300;

    explicit TMailAlert(QWidget *parent = nullptr);

    // Adds one message (HTML, its values already escaped) and shows the alert;
    // messages of an alert that has hidden are dropped first.
    void AddMessage(const QString &html);
    QStringList Messages() const { return m_messages; }
    QString PositionText() const;

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showCurrent();
    void fadeOut();
    void placeOnScreen();

    QStringList m_messages;
    int m_index = 0;
    QLabel *m_body;
    QLabel *m_position;
    QToolButton *m_previous;
    QToolButton *m_next;
    QTimer *m_hideTimer;
    QPropertyAnimation *m_fade;
};
