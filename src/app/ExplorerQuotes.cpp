// The main window's live part: the start timer, the account line, the caption, the
// mail alert and the routing of trade and chart requests.
#include "app/ExplorerTrading.h"
#include "app/MailAlert.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "charts/UChartData.h"
#include "charts/UKWChartXMng.h"
#include "charts/UStockChart.h"
#include "launcher/USoftDistribution.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "quotes/UTickContainer.h"
#include "screens/AccountLine.h"
#include "screens/NewsPage.h"
#include "screens/UKWOrderGridS.h"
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
    // The data module's observers first, so the views show revalued figures; each
    // chart page's bar store joins as its page loads a symbol.
    m_dm.RegisterQuoteObservers();
    m_rateGrid->ObserveQuotes(m_dm.Ticks.get());
    m_ratePanel->ObserveQuotes(m_dm.Ticks.get());
    m_trading->ObserveQuotes();
    m_dm.ConnectQuotes(true);
    m_dm.Trading->RequestPushStart();
    QString first;
    {
        QMutexLocker locker(&m_dm.Products->mutex());
        if (m_dm.Products->Count() > 0)
            first = m_dm.Products->at(0)->Symbol;
    }
    // The pages left at the last close, else the first product's.
    if (!RestoreChartPages() && !first.isEmpty())
        OpenChart(first);
    m_news->Start();
}

void TfrmExplorer::StopQuotes()
{
    m_rateGrid->ObserveQuotes(nullptr);
    m_ratePanel->ObserveQuotes(nullptr);
    m_trading->OrderGrid()->ObserveQuotes(nullptr);
    for (int i = 0; i < m_chart->Pages()->count(); ++i)
        m_chart->Pages()->Page(i)->Frame()->Store()->ObserveQuotes(nullptr);
}

void TfrmExplorer::UpdateCaption()
{
    const TCustomerItem &c = *m_dm.Customer;
    const QString type = c.itype == 0
                             ? m_dm.Resources->GetText(QString(), u"PRACTICE"_s, u"模拟账户"_s)
                             : m_dm.Resources->GetText(QString(), u"LIVE"_s, u"真实账户"_s);
    setWindowTitle(
        MainCaption(BrandName(*m_dm.Resources, m_dm.Distribution->SoftName), type, c.FirstName));
}

void TfrmExplorer::UpdateAccountLine()
{
    if (m_dm.Customer->CustId.isEmpty())
        return;
    const int forceSell = m_dm.SysParams->ParamInt(u"Account_ForceSell"_s, 70);
    const TCustomerItem &c = *m_dm.Customer;
    m_custInfo->SetValues(AccountLineValues(c), AccountLineAlert(c.RiskRatio(), forceSell));
}

void TfrmExplorer::ProductsChanged()
{
    m_rateGrid->Refresh();
    m_ratePanel->Rebuild();
}

void TfrmExplorer::SymbolSelected(const QString &symbol)
{
    m_trading->SetSelectedSymbol(symbol);
    auto *hint = findChild<QLabel *>(u"lblTickHint"_s);
    hint->setText(m_dm.Products->DisplayName(symbol));
}

void TfrmExplorer::SymbolTrade(const QString &symbol, TTradeType side)
{
    // The record may have been replaced by a push meanwhile: look it up by symbol.
    // An untradable one goes on too: the trading part says why it is refused.
    const TProductItem *product = m_dm.Products->FindProduct(symbol);
    if (!product)
        return;
    Q_EMIT OrderRequested(product->Symbol, side);
}

void TfrmExplorer::OpenChart(const QString &symbol)
{
    const TProductItem *product = m_dm.Products->FindProduct(symbol);
    if (!product)
        return;
    m_chart->OpenProduct(chartProduct(*product), m_chart->Period(), product->Bid, product->Ask);
    Q_EMIT ChartRequested(product->Symbol);
}

ChartProduct TfrmExplorer::chartProduct(const TProductItem &product) const
{
    return {m_dm.Products->NameOf(product), product.Symbol, product.DSymbol, product.Digit,
            product.DAmount};
}
