#include "app/TrailingMenu.h"

#include "model/TAlerts.h"
#include "model/UCustBillItem.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "screens/UKWOrderGridS.h"
#include "session/DisplayTexts.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QInputDialog>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

TTrailingMenu::TTrailingMenu(TAppDM &dm, QWidget &window, const TKWOrderGridS &grid, QMenu &parent)
    : QMenu(&parent), m_dm(dm), m_window(window), m_grid(grid)
{
    setObjectName(u"pmTrailing"_s);
    const auto text = [this](const QString &id, const QString &fallback) {
        return m_dm.Resources->GetText(u"TTrailingMenu"_s, id, fallback);
    };
    setTitle(text(u"Caption"_s, u"追踪止损"_s));
    const QString pointsFormat = text(u"Points"_s, u"%s 点"_s);
    for (int points : Choices) {
        auto *a =
            addAction(points == 0 ? text(u"None"_s, u"无"_s)
                                  : FillPlaceholders(pointsFormat, {QString::number(points)}));
        a->setObjectName(u"actTrail_%1"_s.arg(points));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, points] { SetPoints(points); });
        m_choices.append(a);
    }
    QAction *custom = addAction(text(u"Custom"_s, u"自定义…"_s));
    custom->setObjectName(u"actTrail_Custom"_s);
    custom->setCheckable(true);
    connect(custom, &QAction::triggered, this, &TTrailingMenu::customPoints);
    m_choices.append(custom);
    parent.addMenu(this);
    connect(&parent, &QMenu::aboutToShow, this, &TTrailingMenu::parentAboutToShow);
}

qint32 TTrailingMenu::currentPoints() const
{
    QMutexLocker locker(&m_dm.Positions->mutex());
    const TCustBillItem *bill = m_dm.Positions->FindBill(m_grid.SelectedBillId());
    return bill ? bill->StopMPips : -1;
}

void TTrailingMenu::parentAboutToShow()
{
    const qint32 current = currentPoints();
    menuAction()->setVisible(
        m_dm.Trading->ServerOffers(QString::fromUtf16(ServerFeatures::Trailing)));
    menuAction()->setEnabled(current >= 0);
    bool preset = false;
    for (int i = 0; i < int(std::size(Choices)); ++i) {
        m_choices[i]->setChecked(Choices[i] == current);
        preset = preset || Choices[i] == current;
    }
    m_choices.last()->setChecked(current > 0 && !preset);
}

void TTrailingMenu::customPoints()
{
    bool ok = false;
    const int points = QInputDialog::getInt(
        &m_window, title(),
        m_dm.Resources->GetText(u"TTrailingMenu"_s, u"CustomPrompt"_s, u"追踪距离 (点):"_s),
        qMax(1, currentPoints()), 1, 100000, 1, &ok);
    if (ok)
        SetPoints(points);
}

bool TTrailingMenu::SetPoints(int points)
{
    TCustBillItem bill;
    {
        QMutexLocker locker(&m_dm.Positions->mutex());
        const TCustBillItem *found = m_dm.Positions->FindBill(m_grid.SelectedBillId());
        if (!found)
            return false;
        found->AssignTo(bill);
    }
    bill.StopMPips = points;
    QString message;
    // No second request while the first waits.
    setEnabled(false);
    const bool set = m_dm.Trading->SetTrailing(bill, message);
    setEnabled(true);
    if (!set)
        ShowInfo(&m_window, message);
    return set;
}
