#include "widgets/GListBox.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

TGListBox::TGListBox(QWidget *parent) : QListWidget(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT OnScroll(); });
}

int TGListBox::PageRows() const
{
    const int row = count() > 0 ? qMax(1, sizeHintForRow(0)) : 1;
    return qMax(1, viewport()->height() / row);
}

int TGListBox::TopRow() const
{
    return verticalScrollBar()->value();
}

void TGListBox::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0 || count() == 0)
        return;
    const int page = PageRows();
    const int top = TopRow();
    const int screenRow = currentRow() >= 0 ? currentRow() - top : 0;
    const int newTop = qBound(0, top + (steps < 0 ? page : -page), qMax(0, count() - page));
    verticalScrollBar()->setValue(newTop);
    if (currentRow() >= 0)
        setCurrentRow(qBound(0, newTop + screenRow, count() - 1));
    event->accept();
}

void TGListBox::keyPressEvent(QKeyEvent *event)
{
    QListWidget::keyPressEvent(event);
    Q_EMIT OnScroll();
}
