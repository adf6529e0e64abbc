#include "screens/UAccountDlgX.h"

#include "foundation/ToolsNumbers.h"
#include "model/UCustomers.h"
#include "net/UClientTrading.h"
#include "session/UAppDM.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct BoxSpec
{
    const char16_t *name;
    const char16_t *label;
    int decimals; // -1: text
    bool blankIfZero;
    QString (*text)(const TCustomerItem &);
    double (*value)(const TCustomerItem &);
};

// The dialog's boxes in the order they are laid out, left column first.
const BoxSpec Boxes[] = {
    {u"edtAccount", u"账户：", -1, false, [](const TCustomerItem &c) { return c.CustId; }, nullptr},
    {u"edtName", u"客户名称：", -1, false, [](const TCustomerItem &c) { return c.FirstName; },
     nullptr},
    {u"edtTrades", u"订单数：", 0, false, nullptr,
     [](const TCustomerItem &c) { return double(c.OpenTrades); }},
    {u"edtMt", u"浮动盈/亏：", 2, true, nullptr, [](const TCustomerItem &c) { return c.MTMpl; }},
    {u"edtComm", u"加工费：", 2, true, nullptr, [](const TCustomerItem &c) { return c.Comm; }},
    {u"edtPrm", u"隔夜费：", 2, true, nullptr, [](const TCustomerItem &c) { return c.Prms; }},
    {u"edtNet", u"净值盈/亏：", 2, true, nullptr, [](const TCustomerItem &c) { return c.Netpl; }},
    {u"edtusedMrg", u"已用保证金：", 2, false, nullptr,
     [](const TCustomerItem &c) { return c.usedMrg; }},
    {u"edtBalance", u"余额：", 2, false, nullptr, [](const TCustomerItem &c) { return c.Balance; }},
    {u"edtEquity", u"净值：", 2, false, nullptr, [](const TCustomerItem &c) { return c.Equity; }},
    {u"edtMC", u"冻结：", 2, false, nullptr, [](const TCustomerItem &c) { return c.MC; }},
    {u"edtusedMrgScale", u"已用保证金%：", 2, false, nullptr,
     [](const TCustomerItem &c) { return c.usedMrgScale; }},
    {u"edtusblMrg", u"可用保证金：", 2, false, nullptr,
     [](const TCustomerItem &c) { return c.usblMrg; }},
    {u"edtusblMrgScale", u"可用保证金%：", 2, false, nullptr,
     [](const TCustomerItem &c) { return c.usblMrgScale; }},
};

} // namespace

TfrmAccountDlgX::TfrmAccountDlgX(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmAccountDlgX"_s, parent)
{
    setWindowTitle(u"账户信息"_s);
    auto *grid = new QGridLayout;
    const int perColumn = int(std::size(Boxes) + 1) / 2;
    for (int i = 0; i < int(std::size(Boxes)); ++i) {
        const BoxSpec &figure = Boxes[i];
        auto *label = new QLabel(QString::fromUtf16(figure.label));
        label->setObjectName(u"lbl"_s + QString::fromUtf16(figure.name).mid(3));
        auto *box = new QLineEdit;
        box->setObjectName(QString::fromUtf16(figure.name));
        box->setReadOnly(true);
        box->setAccessibleName(QString::fromUtf16(figure.label).chopped(1));
        if (figure.decimals >= 0)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(box);
        const int column = (i / perColumn) * 2;
        grid->addWidget(label, i % perColumn, column);
        grid->addWidget(box, i % perColumn, column + 1);
    }
    auto *exit = new QPushButton(u"退出"_s);
    exit->setObjectName(u"btnExit"_s);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(DataModule().Customer->Notifier(), &TListNotifier::listChanged, this,
            &TfrmAccountDlgX::FillBoxes);
    resize(531, 268);
    FinishCreate();
    FillBoxes();
    StartObserving();
}

QLineEdit *TfrmAccountDlgX::Box(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

void TfrmAccountDlgX::FillBoxes()
{
    const TCustomerItem &c = Customer();
    for (const BoxSpec &figure : Boxes) {
        QLineEdit *box = Box(QString::fromUtf16(figure.name));
        box->setText(figure.text ? figure.text(c)
                                 : FormatAmount(figure.decimals, figure.blankIfZero, QString(),
                                                figure.value(c)));
    }
}

void TfrmAccountDlgX::TickUpdate(const TTickData &)
{
    // The data module recomputed the account for this quote before our turn.
    if (Customer().Changed)
        FillBoxes();
}
