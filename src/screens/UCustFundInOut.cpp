#include "screens/UCustFundInOut.h"

#include "launcher/USoftDistribution.h"
#include "model/UCustomers.h"
#include "screens/AccountTools.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmCustFundInOut::TfrmCustFundInOut(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmCustFundInOut"_s, parent),
      m_address(CustPayAddress(dm.Distribution->CustPayUrl, dm.Customer->CustId)),
      m_status(new QLabel)
{
    setWindowTitle(u"客户出入金"_s);
    auto *address = new QLabel(m_address);
    address->setObjectName(u"lblAddress"_s);
    address->setTextFormat(Qt::PlainText);
    address->setWordWrap(true);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setProperty("tag", 99);
    m_status->setObjectName(u"lblStatus"_s);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setProperty("tag", 99);
    auto *open = new QPushButton(u"打开页面"_s);
    open->setObjectName(u"btnOpen"_s);
    auto *close = new QPushButton(u"关闭"_s);
    close->setObjectName(u"btnClose"_s);
    connect(open, &QPushButton::clicked, this, &TfrmCustFundInOut::OpenPage);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(address);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(488, 420);
    FinishCreate();
}

void TfrmCustFundInOut::showEvent(QShowEvent *event)
{
    TfrmBaseDlgEx::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!m_opened) {
        m_opened = true;
        OpenPage();
    }
}

bool TfrmCustFundInOut::OpenPage()
{
    const bool opened = OpenUrl(m_address);
    m_status->setText(opened ? GetResText(u"PageOpened"_s, u"出入金页面已在浏览器中打开。"_s)
                             : GetResText(u"PageRefused"_s, u"出入金页面地址无效，未打开。"_s));
    return opened;
}
