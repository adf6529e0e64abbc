// The main window's actions, menus and tool bars, and the commands that need no
// screen of their own.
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

#include <QActionGroup>
#include <QMenuBar>
#include <QProcess>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

struct ActionSpec
{
    const char16_t *name;
    const char16_t *caption;
    int tag;
};

// Actions whose screens come with the order, chart and account screens: present,
// disabled until those screens are in place.
constexpr ActionSpec LaterActions[] = {
    {u"actTrade_New", u"市价订单", 0},
    {u"actTradePend_New", u"委托订单", 0},
    {u"actTrade_Close", u"平仓", 0},
    {u"actTrade_StopLimitDel", u"修改或删除订单", 0},
    {u"actChart_CrossHairs", u"十字线", 0},
    {u"actChart_Remove", u"删除", 0},
    {u"actChart_Zoomin", u"放大", 0},
    {u"actChart_Zoomout", u"缩小", 0},
    {u"actChart_LineTrend", u"趋势线", 2},
    {u"actChart_GannFan", u"干氏扇型", 20},
    {u"actChart_FibonacciArcs", u"黄金分割弧形", 5},
    {u"actChart_FibonacciRetracements", u"黄金分割比例", 7},
    {u"actChart_RaffRegression", u"劳夫回归", 11},
    {u"actChart_AddText", u"文字", 24},
    {u"actChart_Option", u"指标", 0},
};

constexpr ActionSpec StyleActions[] = {{u"actChart_StockBar", u"蜡烛图", 0},
                                       {u"actChart_StockBar2", u"竹节图", 1}};

constexpr ActionSpec PeriodActions[] = {
    {u"actChart_period_M1", u"M1", 1},     {u"actChart_period_M5", u"M5", 5},
    {u"actChart_period_M15", u"M15", 15},  {u"actChart_period_M30", u"M30", 30},
    {u"actChart_period_H1", u"H1", 60},    {u"actChart_period_H4", u"H4", 240},
    {u"actChart_period_D1", u"D1", 1440},  {u"actChart_period_W1", u"W1", 10080},
    {u"actChart_period_MN", u"MN", 43200},
};

QAction *makeAction(QObject *owner, const ActionSpec &entry)
{
    auto *a = new QAction(QString::fromUtf16(entry.caption), owner);
    a->setObjectName(QString::fromUtf16(entry.name));
    a->setData(entry.tag);
    return a;
}

} // namespace

void TfrmExplorer::createActions()
{
    for (const ActionSpec &entry : LaterActions)
        makeAction(this, entry)->setEnabled(false);
    findChild<QAction *>(u"actChart_Zoomin"_s)->setShortcut(Qt::Key_Up);
    findChild<QAction *>(u"actChart_Zoomout"_s)->setShortcut(Qt::Key_Down);
    auto *styles = new QActionGroup(this);
    for (const ActionSpec &entry : StyleActions) {
        QAction *a = makeAction(styles, entry);
        a->setParent(this);
        a->setCheckable(true);
        a->setEnabled(false);
        styles->addAction(a);
    }
    findChild<QAction *>(u"actChart_StockBar"_s)->setChecked(true);
    auto *periods = new QActionGroup(this);
    for (const ActionSpec &entry : PeriodActions) {
        QAction *a = makeAction(this, entry);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, minutes = entry.tag] {
            m_chartPeriod = minutes;
            m_chart->SetPeriod(minutes);
        });
        periods->addAction(a);
    }
    findChild<QAction *>(u"actChart_period_M30"_s)->setChecked(true);

    const auto command = [this](const ActionSpec &entry, auto slot) {
        QAction *a = makeAction(this, entry);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    command({u"actAccountRefresh", u"账户刷新", 0}, [this] { m_dm.RefreshAccount(); });
    command({u"actSysMessages", u"系统信息", 0}, [this] { m_broadcast->ShowNewest(); });
    QAction *about = command({u"actSysAbout", u"关于平台", 0}, [this] {
        TfrmAbout dialog(m_dm, this);
        dialog.exec();
    });
    about->setShortcut(Qt::Key_F1);
    command({u"actSysExit", u"退出系统", 0}, [this] { close(); });
    command({u"actBankTransfer", u"银商转账", 0}, [this] { BankTransfer(); });
    createAccountToolActions();
    command({u"actToolCalc", u"计算器", 0},
            [this] { StartTool(u"Calculator"_s, u"gnome-calculator"_s); });
    command({u"actToolNotepad", u"记事本", 0}, [this] { StartTool(u"Notepad"_s, u"gedit"_s); });
    QAction *dark =
        command({u"actDarkPalette", u"深色界面", 0}, [this](bool on) { SetDarkPalette(on); });
    dark->setCheckable(true);
    dark->setChecked(IsDarkPalette());
}

void TfrmExplorer::createMenus()
{
    const auto act = [this](const char16_t *name) {
        return findChild<QAction *>(QString::fromUtf16(name));
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    const auto menu = [bar](const char16_t *name, const char16_t *title) {
        QMenu *m = bar->addMenu(QString::fromUtf16(title));
        m->setObjectName(QString::fromUtf16(name));
        m->menuAction()->setObjectName(QString::fromUtf16(name) + u"Item"_s);
        return m;
    };
    QMenu *file = menu(u"mnuFile", u"文件");
    file->addAction(act(u"actAccountPwd"));
    file->addSeparator();
    file->addAction(act(u"actAccountRefresh"));
    file->addSeparator();
    file->addAction(act(u"actSysMessages"));
    file->addAction(act(u"actDarkPalette"));
    file->addAction(act(u"actSysExit"));
    QMenu *trade = menu(u"mnuTrade", u"在线交易");
    trade->addAction(act(u"actTrade_New"));
    trade->addAction(act(u"actTradePend_New"));
    bar->addAction(act(u"actBankTransfer"));
    QMenu *reports = menu(u"mnuReports", u"账户报表");
    reports->addAction(act(u"actAccountRpt1"));
    reports->addAction(act(u"actAccountRpt2"));
    QMenu *tools = menu(u"mnuTools", u"交易工具");
    tools->addAction(act(u"actCalcCFD"));
    tools->addSeparator();
    tools->addAction(act(u"actToolCalc"));
    tools->addAction(act(u"actToolNotepad"));
    bar->addAction(act(u"actSysAbout"));
}

void TfrmExplorer::createToolBars()
{
    const QList<QStringList> bars = {
        {u"tbAccount"_s, u"actAccountInfo"_s, u"actAccountRpt1"_s, u"actTrade_New"_s},
        {u"tbChartTools"_s, u"actChart_CrossHairs"_s, u"actChart_Remove"_s, u"actChart_Zoomin"_s,
         u"actChart_Zoomout"_s, u"actChart_LineTrend"_s, u"actChart_GannFan"_s,
         u"actChart_FibonacciArcs"_s, u"actChart_FibonacciRetracements"_s,
         u"actChart_RaffRegression"_s, u"actChart_AddText"_s, u"actChart_StockBar"_s,
         u"actChart_StockBar2"_s, u"actChart_Option"_s},
        {u"tbChartPeriods"_s, u"actChart_period_M1"_s, u"actChart_period_M5"_s,
         u"actChart_period_M15"_s, u"actChart_period_M30"_s, u"actChart_period_H1"_s,
         u"actChart_period_H4"_s, u"actChart_period_D1"_s, u"actChart_period_W1"_s,
         u"actChart_period_MN"_s},
        {u"tbSystem"_s, u"actSysAbout"_s, u"actSysExit"_s},
    };
    for (const QStringList &names : bars) {
        QToolBar *bar = addToolBar(names.first());
        bar->setObjectName(names.first());
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (qsizetype i = 1; i < names.size(); ++i)
            bar->addAction(findChild<QAction *>(names[i]));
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
