#pragma once

#include "screens/UTradeBaseDlg.h"

class TCustBillItem;
class TPriceSpinBox;

// The close dialog "Order # <bill>": page 0 closes the position at the market,
// page 1 changes its stop and limit. It keeps the bill id, never the record, and
// looks the position up again at every use: when it is gone the dialog says so
// and sends nothing.
class TfrmOrderSellDlg final : public TfrmTradeBaseDlg
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOrderSellDlg)

public:
    explicit TfrmOrderSellDlg(TAppDM &dm, QWidget *parent = nullptr);

    // Fills the dialog for the close (page 0) or the stop/limit change (page 1);
    // false when the position is not in the list.
    bool OpenClose(const QString &billId);
    bool OpenStopLimit(const QString &billId);
    // After OpenStopLimit: the stop (stop = true) or limit box proposes price, as a
    // line dragged on the chart asks; the trader still submits it.
    void ProposeLevel(bool stop, double price);

    void btnSubmitClick();
    void btnSubmit2Click();

protected:
    void InitDialog() override;
    void ProductChanged() override;
    void TickUpdate(const TTickData &tick) override;

private:
    QWidget *createClosePage();
    QWidget *createChangePage();
    bool Fill(const QString &billId, int page);
    // A copy of the position; false (and the text shown) when it is gone.
    bool CurrentPosition(TCustBillItem &position);
    void UpdateBounds();

    QString m_billId;
    bool m_hasStop = false, m_hasLimit = false;
    QComboBox *cmbBS, *cmbBS2, *cmbQty, *cmbQty2;
    QLineEdit *edtAmount, *edtAmount2, *edtStopView, *edtLimitView, *edtStopHint, *edtLimitHint;
    TPriceSpinBox *edtStop, *edtLimit;
    QPushButton *btnSubmit, *btnSubmit2;
};
