// The main window's account tools: password, account information, calculator and
// the two reports.
#include "app/UExplorer.h"
#include "reports/AccountReports.h"
#include "reports/ReportTemplate.h"
#include "screens/ReportRun.h"
#include "screens/UAccountDlgX.h"
#include "screens/UAccountPwd.h"
#include "screens/UCalcCFDDlg.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace {

template <class Dialog> void runModal(TAppDM &dm, QWidget *owner)
{
    Dialog dialog(dm, owner);
    dialog.exec();
}

} // namespace

void TfrmExplorer::createAccountToolActions()
{
    const auto command = [this](const char16_t *name, const char16_t *caption, auto slot) {
        auto *a = new QAction(QString::fromUtf16(caption), this);
        a->setObjectName(QString::fromUtf16(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Actions &act = m_actions;
    act.accountInfo =
        command(u"actAccountInfo", u"账户信息", [this] { runModal<TfrmAccountDlgX>(m_dm, this); });
    act.password =
        command(u"actAccountPwd", u"设置密码", [this] { runModal<TfrmAccountPwd>(m_dm, this); });
    act.calculator =
        command(u"actCalcCFD", u"贵金属计算器", [this] { runModal<TfrmCalcCFDDlg>(m_dm, this); });
    act.customerReport = command(u"actAccountRpt1", u"客户报表", [this] {
        RunAccountReport(m_dm, *m_reports, ReportKind::Customer, this);
    });
    act.activityReport = command(u"actAccountRpt2", u"活动报表", [this] {
        RunAccountReport(m_dm, *m_reports, ReportKind::Activity, this);
    });
}
