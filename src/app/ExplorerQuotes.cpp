// The main window's live part: the start timer, the quote handler, the account
// line, the caption, the mail alert and the routing of trade and chart requests.
#include "app/ExplorerTrading.h"
#include "app/MailAlert.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "launcher/USoftDistribution.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "quotes/UTickContainer.h"
#include "quotes/UTickUpdateObserver.h"
#include "screens/NewsPage.h"
#include "screens/UKWRateGrid.h"
#include "screens/UKWRatePanel.h"
#include "session/DisplayTexts.h"
#include "session/UAppDM.h"

#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

void TfrmExplorer::Timer_StartTimer()
{
    m_startTimer->stop();
    m_dm.RegisterQuoteObservers();
    m_dm.Ticks->AddObserver(m_observer.get());
    m_observing = true;
    m_dm.ConnectQuotes(true);
    m_dm.Trading->RequestPushStart();
    QString first;
    {
        QMutexLocker locker(&m_dm.Products->mutex());
        if (m_dm.Products->Count() > 0)
            first = m_dm.Products->at(0)->Symbol;
    }
    if (!first.isEmpty())
        OpenChart(first);
    m_news->Start();
}

void TfrmExplorer::TickUpdate(const TTickData &tick)
{
    m_rateGrid->UpdateTick(tick);
    m_ratePanel->UpdateTick(tick);
    m_chart->DeliverTick(tick);
    m_trading->TickUpdate(tick);
}

void TfrmExplorer::UpdateCaption()
{
    const TCustomerItem &c = *m_dm.Customer;
    const QString type = c.itype == 0
                             ? m_dm.Resources->GetText(QString(), u"PRACTICE"_s, u"模拟账户"_s)
                             : m_dm.Resources->GetText(QString(), u"LIVE"_s, u"真实账户"_s);
    setWindowTitle(MainCaption(m_dm.Distribution->SoftName, type, c.FirstName));
}

void TfrmExplorer::UpdateAccountLine()
{
    if (m_dm.Customer->CustId.isEmpty())
        return;
    const int forceSell = m_dm.SysParams->ParamInt(u"Account_ForceSell"_s, 70);
    const QString text = AccountLineText(m_lineFormat, *m_dm.Customer, forceSell);
    // Set only on change: an unchanged line costs no relayout.
    if (text != m_custInfo->text())
        m_custInfo->setText(text);
}

void TfrmExplorer::MailsChanged()
{
    QString text;
    {
        QMutexLocker locker(&m_dm.Mails->mutex());
        if (m_dm.Mails->Count() == 0)
            return;
        text = MailAlertText(*m_dm.Mails->at(m_dm.Mails->Count() - 1));
    }
    m_alert->AddMessage(text);
}

void TfrmExplorer::ProductsChanged()
{
    m_rateGrid->Refresh();
    m_ratePanel->Rebuild();
}

void TfrmExplorer::SymbolSelected(const QString &symbol)
{
    m_selectedSymbol = symbol;
    auto *hint = findChild<QLabel *>(u"lblTickHint"_s);
    hint->setText(m_dm.Products->DisplayName(symbol));
}

void TfrmExplorer::SymbolTrade(const QString &symbol, TTradeType side)
{
    // The record may have been replaced by a push meanwhile: look it up by symbol.
    const TProductItem *product = m_dm.Products->FindProduct(symbol);
    if (!product || product->State != 1)
        return;
    Q_EMIT OrderRequested(product->Symbol, side);
}

void TfrmExplorer::OpenChart(const QString &symbol)
{
    const TProductItem *product = m_dm.Products->FindProduct(symbol);
    if (!product)
        return;
    m_chartSymbol = product->Symbol;
    m_chart->OpenProduct({product->sName, product->Symbol, product->DSymbol, product->Digit},
                         m_chartPeriod, product->Bid, product->Ask);
    Q_EMIT ChartRequested(product->Symbol);
}
