#pragma once

#include "screens/UTradeBaseDlg.h"

class TCustBillItem;
class TPriceSpinBox;

// The pending order dialog "Pending Order # <bill>": deletes the order or changes
// its stop and limit. It keeps the bill id and looks the order up again at
// submission; the change is sent as a copy, so the shared record changes only
// when the server pushes the order again.
class TfrmTradePendDlg final : public TfrmTradeBaseDlg
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTradePendDlg)

public:
    explicit TfrmTradePendDlg(TAppDM &dm, QWidget *parent = nullptr);

    // Fills the dialog; false (and a log line "not Found Bill") when the order is
    // not in the pending list.
    bool Open(const QString &billId);
    // After Open: the stop (stop = true) or limit box proposes price, as a line
    // dragged on the chart asks; the trader still submits it.
    void ProposeLevel(bool stop, double price);

    void btnDeleteClick();
    void btnChangeClick();

protected:
    void InitDialog() override;
    void ProductChanged() override;

private:
    bool CurrentOrder(TCustBillItem &order);
    void UpdateBounds(const TCustBillItem &order);

    QString m_billId;
    QComboBox *cmbBS2, *cmbQty;
    QLineEdit *edtAmount, *edtOpenPrice, *edtStopHint2, *edtLimitHint2;
    TPriceSpinBox *edtStop2, *edtLimit2;
    QPushButton *btnSubmit2, *btnSubmit6;
};
