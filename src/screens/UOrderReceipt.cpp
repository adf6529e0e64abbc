#include "screens/UOrderReceipt.h"

#include "foundation/ToolsNumbers.h"
#include "screens/UTradeBaseDlg.h"
#include "session/DisplayTexts.h"
#include "session/OrderDialogRules.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmOrderReceipt::TfrmOrderReceipt(TAppDM &dm, const TTradeReceipt &receipt, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmOrderReceipt"_s, parent), m_text(new QPlainTextEdit),
      btnSubmit(new QPushButton(u"关闭"_s)), m_timer(new QTimer(this))
{
    setWindowTitle(u"操作提交信息"_s);
    auto *caption = new QLabel(u"您提交的操作信息如下:"_s);
    caption->setObjectName(u"lblCaption"_s);
    m_text->setObjectName(u"memInfo"_s);
    m_text->setReadOnly(true);
    btnSubmit->setObjectName(u"btnSubmit"_s);
    btnSubmit->setProperty("tag", 99); // its caption carries the countdown
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_text, 1);
    layout->addWidget(btnSubmit, 0, Qt::AlignRight);
    resize(360, 240);
    FinishCreate();
    const auto price = [&](double v) {
        return FormatPrice(qBound(0, receipt.Digit, 10), false, QString(), v);
    };
    QStringList lines;
    const auto line = [this](const QString &id, const QString &fallback, const QString &value) {
        return FillPlaceholders(GetResText(id, fallback), {value});
    };
    if (receipt.Stop > 0)
        lines.append(line(u"Stop"_s, u"止损: %s"_s, price(receipt.Stop)));
    if (receipt.Limit > 0)
        lines.append(line(u"Limit"_s, u"止盈: %s"_s, price(receipt.Limit)));
    if (receipt.Profit)
        lines.append(
            line(u"Profit"_s, u"盈亏: %s"_s, FormatAmount(2, false, QString(), *receipt.Profit)));
    m_text->setPlainText(OrderRules::WithReceiptLines(
        OrderRules::ReceiptText(GetResText(u"Info"_s, OrderRules::ReceiptFormat()), receipt.Title,
                                receipt.BillId, receipt.Lots, receipt.Price, receipt.Digit),
        lines));
    connect(btnSubmit, &QPushButton::clicked, this, &QDialog::accept);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmOrderReceipt::TimerTick);
    m_timer->start();
}

QString TfrmOrderReceipt::Text() const
{
    return m_text->toPlainText();
}

void TfrmOrderReceipt::TimerTick()
{
    --m_remaining;
    btnSubmit->setText(GetResText(u"CloseCount"_s, u"关闭(%1)"_s).arg(m_remaining));
    if (m_remaining <= 0) {
        m_timer->stop();
        accept();
    }
}
