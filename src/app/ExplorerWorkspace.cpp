// The main window's workspace: taken when the window closes, written beside the
// other settings, and given back at the next start (the layout at once, the chart
// pages when the start timer opens charts).
#include "app/NoticeSound.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "charts/GP.h"
#include "charts/UKWChartXMng.h"
#include "charts/UStockChart.h"
#include "foundation/USysDebugLog.h"
#include "model/UProducts.h"
#include "screens/RateGridView.h"
#include "session/UAppDM.h"
#include "session/Workspace.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMutexLocker>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>

using namespace Qt::StringLiterals;

TWorkspace TfrmExplorer::CaptureWorkspace() const
{
    TWorkspace w;
    w.geometry = saveGeometry();
    w.windowState = saveState();
    for (const QSplitter *s : findChildren<QSplitter *>())
        if (!s->objectName().isEmpty())
            w.splitters.insert(s->objectName(), s->saveState());
    w.bottomTab = m_tabs->currentWidget() ? m_tabs->currentWidget()->objectName() : QString();
    w.tiles = m_listType->currentIndex() == 1;
    w.quoteColumns = m_gridView->horizontalHeader()->saveState();
    w.sound = m_sound->Enabled;
    const TKWChartXMng *pages = m_chart->Pages();
    for (int i = 0; i < pages->count(); ++i) {
        const TKWChartTabSheet *page = pages->Page(i);
        if (!page || page->SymbolCode.isEmpty())
            continue;
        if (i == pages->currentIndex())
            w.activePage = int(w.pages.size());
        w.pages.append(page->Frame()->State());
    }
    return w;
}

void TfrmExplorer::SaveWorkspaceFile() const
{
    QString error;
    if (!SaveWorkspace(WorkspaceFileName(m_dm.AppDir), CaptureWorkspace(), error))
        DebugLog(u"Workspace not saved: "_s + error);
}

void TfrmExplorer::RestoreLayout()
{
    m_workspace = LoadWorkspace(WorkspaceFileName(m_dm.AppDir));
    if (!m_workspace)
        return;
    if (m_workspace->tiles)
        m_listType->setCurrentIndex(1);
    m_sound->Enabled = m_workspace->sound;
    m_actions.sound->setChecked(m_workspace->sound);
    for (QSplitter *s : findChildren<QSplitter *>())
        if (const auto it = m_workspace->splitters.constFind(s->objectName());
            it != m_workspace->splitters.cend())
            s->restoreState(*it);
    if (QWidget *tab = m_tabs->findChild<QWidget *>(m_workspace->bottomTab);
        tab && m_tabs->indexOf(tab) >= 0)
        m_tabs->setCurrentWidget(tab);
    if (!m_workspace->quoteColumns.isEmpty())
        m_gridView->RestoreHeader(m_workspace->quoteColumns);
}

void TfrmExplorer::ShowAsLeft()
{
    if (m_workspace && !m_workspace->geometry.isEmpty() && restoreGeometry(m_workspace->geometry)) {
        restoreState(m_workspace->windowState);
        show();
        return;
    }
    // Maximised; without a window manager the window still covers the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

bool TfrmExplorer::RestoreChartPages()
{
    if (!m_workspace || m_workspace->pages.isEmpty())
        return false;
    int active = -1;
    for (int i = 0; i < m_workspace->pages.size(); ++i) {
        const ChartPageState &state = m_workspace->pages[i];
        TProductItem product;
        {
            QMutexLocker locker(&m_dm.Products->mutex());
            const TProductItem *found = m_dm.Products->FindProduct(state.symbol);
            if (!found)
                continue; // a product no longer offered
            found->AssignTo(product);
        }
        m_chart->OpenProduct(chartProduct(product), state.period, product.Bid, product.Ask);
        TfrmStockChart *frame = m_chart->Pages()->ActiveFrame();
        if (!frame)
            continue;
        // A page saved without indicators keeps the template new pages get, as it did.
        ChartPageState restored = state;
        if (restored.indicators.isEmpty())
            restored.indicators = frame->Chart()->Template();
        frame->RestoreState(restored); // drawings find their bars when the bars are there
        if (i == m_workspace->activePage)
            active = m_chart->Pages()->currentIndex();
    }
    if (active >= 0)
        m_chart->Pages()->setCurrentIndex(active);
    return m_chart->Pages()->count() > 0 && !m_chart->Pages()->Page(0)->SymbolCode.isEmpty();
}
