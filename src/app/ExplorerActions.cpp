// The main window's actions, menus and tool bars, and the commands that need no
// screen of their own.
#include "app/ExplorerTrading.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "foundation/IniFile.h"
#include "foundation/ToolsPaths.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "launcher/USoftDistribution.h"
#include "model/UCustomers.h"
#include "screens/AccountTools.h"
#include "screens/UAbout.h"
#include "screens/UBroadcastDlg.h"
#include "screens/UCustFundInOut.h"
#include "session/UAppDM.h"
#include "widgets/Palettes.h"
#include "widgets/UiTools.h"

#include <QAction>
#include <QMenuBar>
#include <QProcess>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

QAction *makeAction(QObject *owner, const char16_t *name, const char16_t *caption)
{
    auto *a = new QAction(QString::fromUtf16(caption), owner);
    a->setObjectName(QString::fromUtf16(name));
    return a;
}

} // namespace

void TfrmExplorer::createActions()
{
    const auto command = [this](const char16_t *name, const char16_t *caption, auto slot) {
        QAction *a = makeAction(this, name, caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Actions &act = m_actions;
    act.refresh = command(u"actAccountRefresh", u"账户刷新", [this] { m_dm.RefreshAccount(); });
    act.messages = command(u"actSysMessages", u"系统信息", [this] { m_broadcast->ShowNewest(); });
    act.about = command(u"actSysAbout", u"关于平台", [this] {
        TfrmAbout dialog(m_dm, this);
        dialog.exec();
    });
    act.about->setShortcut(Qt::Key_F1);
    act.exit = command(u"actSysExit", u"退出系统", [this] { close(); });
    act.bankTransfer = command(u"actBankTransfer", u"银商转账", [this] { BankTransfer(); });
    createAccountToolActions();
    act.toolCalc = command(u"actToolCalc", u"计算器",
                           [this] { StartTool(u"Calculator"_s, u"gnome-calculator"_s); });
    act.toolNotepad =
        command(u"actToolNotepad", u"记事本", [this] { StartTool(u"Notepad"_s, u"gedit"_s); });
    act.darkPalette =
        command(u"actDarkPalette", u"深色界面", [this](bool on) { SetDarkPalette(on); });
    act.darkPalette->setCheckable(true);
    act.darkPalette->setChecked(IsDarkPalette());
}

void TfrmExplorer::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    const auto menu = [bar](const char16_t *name, const char16_t *title) {
        QMenu *m = bar->addMenu(QString::fromUtf16(title));
        m->setObjectName(QString::fromUtf16(name));
        m->menuAction()->setObjectName(QString::fromUtf16(name) + u"Item"_s);
        return m;
    };
    const Actions &act = m_actions;
    QMenu *file = menu(u"mnuFile", u"文件");
    file->addAction(act.password);
    file->addSeparator();
    file->addAction(act.refresh);
    file->addSeparator();
    file->addActions({act.messages, act.darkPalette, act.exit});
    QMenu *trade = menu(u"mnuTrade", u"在线交易");
    trade->addActions({m_trading->NewOrderAction(), m_trading->PendingOrderAction()});
    bar->addAction(act.bankTransfer);
    QMenu *reports = menu(u"mnuReports", u"账户报表");
    reports->addActions({act.customerReport, act.activityReport});
    QMenu *tools = menu(u"mnuTools", u"交易工具");
    tools->addAction(act.calculator);
    tools->addSeparator();
    tools->addActions({act.toolCalc, act.toolNotepad});
    bar->addAction(act.about);
}

void TfrmExplorer::createToolBars()
{
    const ChartActions &chart = m_chart->Actions();
    const QList<QAction *> chartTools =
        QList<QAction *>{chart.crossHairs, chart.remove, chart.zoomIn, chart.zoomOut} +
        chart.tools + chart.styles + QList{chart.option};
    const std::pair<QString, QList<QAction *>> bars[] = {
        {u"tbAccount"_s,
         {m_actions.accountInfo, m_actions.customerReport, m_trading->NewOrderAction()}},
        {u"tbChartTools"_s, chartTools},
        {u"tbChartPeriods"_s, chart.periods},
        {u"tbSystem"_s, {m_actions.about, m_actions.exit}},
    };
    for (const auto &[name, actions] : bars) {
        QToolBar *bar = addToolBar(name);
        bar->setObjectName(name);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addActions(actions);
    }
}

void TfrmExplorer::BankTransfer()
{
    const TSoftDistribution &d = *m_dm.Distribution;
    if (m_dm.Customer->itype == 0)
        return; // practice accounts have no bank
    if (d.CustPayType == 0) {
        TfrmCustFundInOut dialog(m_dm, this);
        dialog.exec();
        return;
    }
    // Other types open the page in the browser, web addresses only.
    const QString url = CustPayAddress(d.CustPayUrl, m_dm.Customer->CustId);
    if (!OpenUrl(url))
        DebugLogFmt("Bank transfer: refused to open %s", url);
}

void TfrmExplorer::StartTool(const QString &key, const QString &defaultProgram)
{
    const IniFile ini(JoinPath({m_dm.AppDir, u"CntConfig.ini"_s}));
    QStringList command = QProcess::splitCommand(ini.readString(u"Tools"_s, key, defaultProgram));
    if (command.isEmpty())
        return;
    const QString program = command.takeFirst();
    if (!QProcess::startDetached(program, command))
        DebugLogFmt("Tool not started: %s", program);
}

void TfrmExplorer::SetDarkPalette(bool dark)
{
    ApplyPalette(dark);
    m_dm.ClientConfig->DarkPalette = dark ? 1 : 0;
    if (!m_dm.ClientConfig->Save(m_dm.AppDir))
        DebugLogFmt("user.cfg not written: %s", m_dm.ClientConfig->errorString());
    update();
}
