#pragma once

#include "screens/UBaseDlgEx.h"

class QLabel;

// "客户出入金": the broker's deposit and withdrawal page. The page opens in the
// system's browser (no browser engine is embedded); the dialog names the address
// and can open it again. Addresses other than http and https are refused.
class TfrmCustFundInOut final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCustFundInOut)

public:
    explicit TfrmCustFundInOut(TAppDM &dm, QWidget *parent = nullptr);

    QString Address() const { return m_address; }
    // Opens the page; false (and the dialog says so) when the address was refused.
    bool OpenPage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_address;
    QLabel *m_status;
    bool m_opened = false;
};
