#include "charts/GPSpeedButton.h"

#include <QEvent>

TGPSpeedButton::TGPSpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    if (parent)
        parent->installEventFilter(this);
}

void TGPSpeedButton::SetAlign(TAlign align)
{
    m_align = align;
    place();
}

bool TGPSpeedButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QToolButton::eventFilter(watched, event);
}

void TGPSpeedButton::place()
{
    const QWidget *p = parentWidget();
    if (!p || m_align == TAlign::alNone)
        return;
    const QRect r = p->rect();
    const QSize s = size();
    switch (m_align) {
    case TAlign::alTop: setGeometry(0, 0, r.width(), s.height()); break;
    case TAlign::alBottom: setGeometry(0, r.height() - s.height(), r.width(), s.height()); break;
    case TAlign::alLeft: setGeometry(0, 0, s.width(), r.height()); break;
    case TAlign::alRight: setGeometry(r.width() - s.width(), 0, s.width(), r.height()); break;
    case TAlign::alClient: setGeometry(r); break;
    case TAlign::alNone: break;
    }
}
