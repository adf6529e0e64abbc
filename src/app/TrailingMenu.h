#pragma once

#include <QMenu>

class TAppDM;
class TKWOrderGridS;

// The positions grid's "Trailing stop" submenu: none, 15, 30, 50, 100 points or
// a custom distance for the position chosen in the grid, set at the server
// (SetTrailing). Shown only while the server offers trailing stops; the current
// distance is checked. The position is looked up by its id when used.
class TTrailingMenu final : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTrailingMenu)

public:
    static constexpr int Choices[] = {0, 15, 30, 50, 100};

    // Placed in parent, the grid's pop-up menu; boxes open over window.
    TTrailingMenu(TAppDM &dm, QWidget &window, const TKWOrderGridS &grid, QMenu &parent);

    // Sets the chosen position's trailing distance to points; whether the server
    // took it (else a box says why).
    bool SetPoints(int points);

private:
    void parentAboutToShow();
    void customPoints();
    qint32 currentPoints() const;

    TAppDM &m_dm;
    QWidget &m_window;
    const TKWOrderGridS &m_grid;
    QList<QAction *> m_choices;
};
