#pragma once

#include <QListWidget>

// A list box without a vertical scroll bar that pages with the wheel: a wheel
// step moves the top row by one page and keeps the selection at the same row of
// the screen. OnScroll fires on scrolling and on key presses.
class TGListBox final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGListBox)

public:
    explicit TGListBox(QWidget *parent = nullptr);

    // Rows that fit in the view (at least one).
    int PageRows() const;
    int TopRow() const;

Q_SIGNALS:
    void OnScroll();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
