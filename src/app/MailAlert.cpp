#include "app/MailAlert.h"

#include "session/DisplayTexts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TMailAlert::TMailAlert(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_body(new QLabel), m_position(new QLabel), m_previous(new QToolButton),
      m_next(new QToolButton), m_hideTimer(new QTimer(this)),
      m_fade(new QPropertyAnimation(this, "windowOpacity", this))
{
    setObjectName(u"AdvAlertWindow1"_s);
    setAccessibleName(u"系统消息"_s);
    setFrameShape(QFrame::Box);
    setFixedSize(280, 150);
    m_body->setObjectName(u"lblAlertText"_s);
    m_body->setTextFormat(Qt::RichText);
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_body->setCursor(Qt::PointingHandCursor);
    m_position->setObjectName(u"lblAlertPosition"_s);
    // The labels let clicks through: a click anywhere but on the arrows is the
    // alert's.
    for (QLabel *label : {m_body, m_position}) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_previous->setText(u"<"_s);
    m_previous->setAccessibleName(u"Previous message"_s);
    m_next->setText(u">"_s);
    m_next->setAccessibleName(u"Next message"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_body, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_previous);
    bottom->addWidget(m_position, 1, Qt::AlignCenter);
    bottom->addWidget(m_next);
    layout->addLayout(bottom);
    connect(m_previous, &QToolButton::clicked, this, [this] {
        m_index = qMax(0, m_index - 1);
        showCurrent();
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        m_index = qMin(int(m_messages.size()) - 1, m_index + 1);
        showCurrent();
    });
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(ShowMs);
    connect(m_hideTimer, &QTimer::timeout, this, &TMailAlert::fadeOut);
    m_fade->setDuration(FadeMs);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (windowOpacity() < 0.01)
            hide();
    });
}

void TMailAlert::SetTexts(const QString &name, const QString &positionFormat)
{
    setAccessibleName(name);
    m_positionFormat = positionFormat;
}

QString TMailAlert::PositionText() const
{
    return FillPlaceholders(m_positionFormat,
                            {QString::number(m_index + 1), QString::number(m_messages.size())});
}

void TMailAlert::AddMessage(const QString &html)
{
    if (!isVisible())
        m_messages.clear();
    m_messages.append(html);
    m_index = int(m_messages.size()) - 1;
    showCurrent();
    if (!isVisible()) {
        placeOnScreen();
        setWindowOpacity(0);
        show();
    }
    m_fade->stop();
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(1.0);
    m_fade->start();
    if (!underMouse())
        m_hideTimer->start();
}

void TMailAlert::showCurrent()
{
    m_body->setText(m_messages.value(m_index));
    m_position->setText(PositionText());
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index < m_messages.size() - 1);
}

void TMailAlert::fadeOut()
{
    m_fade->stop();
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    m_fade->start();
}

void TMailAlert::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - 8, area.bottom() - height() - 8);
}

void TMailAlert::enterEvent(QEnterEvent *event)
{
    // Hovering keeps the alert.
    m_hideTimer->stop();
    m_fade->stop();
    setWindowOpacity(1.0);
    QFrame::enterEvent(event);
}

void TMailAlert::leaveEvent(QEvent *event)
{
    m_hideTimer->start();
    QFrame::leaveEvent(event);
}

void TMailAlert::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_hideTimer->stop();
        hide();
        Q_EMIT clicked();
    }
    QFrame::mouseReleaseEvent(event);
}
