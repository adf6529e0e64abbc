#include "screens/UBaseDlgEx.h"

#include "foundation/USysDebugLog.h"
#include "model/USYSResources.h"
#include "quotes/UTickContainer.h"
#include "quotes/UTickUpdateObserver.h"
#include "session/UAppDM.h"
#include "widgets/WidgetTranslation.h"

#include <QTimer>

TfrmBaseDlgEx::TfrmBaseDlgEx(TAppDM &dm, const QString &name, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_observer(std::make_unique<TTickUpdateObserver>()),
      m_timer1(new QTimer(this))
{
    setObjectName(name);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(ObserveDelayMs);
    connect(m_timer1, &QTimer::timeout, this, &TfrmBaseDlgEx::Timer1Timer);
    DebugLogFmt("Window opens: %s", name);
}

TfrmBaseDlgEx::~TfrmBaseDlgEx()
{
    StopObserving();
    DebugLogFmt("Window closes: %s", objectName());
}

void TfrmBaseDlgEx::FinishCreate()
{
    TranslateWidgets(*m_dm.Resources, this);
    InitDialog();
}

void TfrmBaseDlgEx::StartObserving()
{
    m_timer1->start();
}

void TfrmBaseDlgEx::Timer1Timer()
{
    m_timer1->stop();
    if (m_observing)
        return;
    m_observer->OnTick = [this](TTickUpdateObserver *, const TTickData &tick) { TickUpdate(tick); };
    m_dm.Ticks->AddObserver(m_observer.get());
    m_observing = true;
}

void TfrmBaseDlgEx::StopObserving()
{
    m_timer1->stop();
    if (!m_observing)
        return;
    m_observer->OnTick = nullptr;
    m_dm.Ticks->RemoveObserver(m_observer.get());
    m_observing = false;
}

void TfrmBaseDlgEx::done(int result)
{
    StopObserving();
    QDialog::done(result);
}

QString TfrmBaseDlgEx::GetResText(const QString &resId, const QString &defaultText) const
{
    return m_dm.Resources ? m_dm.Resources->GetText(objectName(), resId, defaultText) : defaultText;
}

TProducts &TfrmBaseDlgEx::Products() const
{
    return *m_dm.Products;
}

TCustomerItem &TfrmBaseDlgEx::Customer() const
{
    return *m_dm.Customer;
}

TClientTrading &TfrmBaseDlgEx::Trading() const
{
    return *m_dm.Trading;
}
