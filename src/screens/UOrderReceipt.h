#pragma once

#include "screens/UBaseDlgEx.h"

class QPlainTextEdit;
class QPushButton;
class QTimer;
struct TTradeReceipt;

// The receipt "操作提交信息" after a submitted order: what was sent, and a
// countdown from 5 on the close button; at 0 it closes itself.
class TfrmOrderReceipt final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOrderReceipt)

public:
    static constexpr int Countdown = 5;

    TfrmOrderReceipt(TAppDM &dm, const TTradeReceipt &receipt, QWidget *parent = nullptr);

    int Remaining() const { return m_remaining; }
    QString Text() const;

private:
    void TimerTick();

    QPlainTextEdit *m_text;
    QPushButton *btnSubmit;
    QTimer *m_timer;
    int m_remaining = Countdown;
};
