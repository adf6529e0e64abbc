// The main window's status area for the lines to the server, and what a lost line
// changes: stale prices in the quote views and order actions that say why they
// are off.
#include "app/ExplorerTrading.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "screens/UKWRateGrid.h"
#include "screens/UKWRatePanel.h"
#include "session/ConnectionState.h"
#include "session/UAppDM.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int AgeTickMs = 1000;

} // namespace

void TfrmExplorer::createConnectionArea()
{
    m_connection = new QLabel;
    m_connection->setObjectName(u"lblConnection"_s);
    m_connection->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(m_connection, 1);
    // The quote age counts up between the lines' changes.
    auto *ticker = new QTimer(this);
    ticker->setInterval(AgeTickMs);
    connect(ticker, &QTimer::timeout, this, &TfrmExplorer::UpdateConnectionText);
    ticker->start();
    connect(m_dm.Connection.get(), &TConnectionState::changed, this,
            &TfrmExplorer::ConnectionChanged);
    ConnectionChanged();
}

void TfrmExplorer::ConnectionChanged()
{
    const TConnectionState &state = *m_dm.Connection;
    const bool canTrade = state.CanTrade();
    const QString reason = TradingOffReason(state, m_dm.Resources.get());
    m_rateGrid->SetStale(!canTrade);
    m_ratePanel->SetStale(!canTrade);
    m_trading->SetTradingEnabled(canTrade, reason);
    m_chart->SetTradingEnabled(canTrade, reason);
    m_connection->setToolTip(reason);
    UpdateConnectionText();
}

void TfrmExplorer::UpdateConnectionText()
{
    const QString text =
        ConnectionText(*m_dm.Connection, m_dm.Resources.get(), QDateTime::currentDateTime());
    if (text == m_connection->text())
        return;
    m_connection->setText(text);
    m_connection->setAccessibleName(text);
}
