#pragma once

#include "screens/UTradeBaseDlg.h"

class TCustBillItem;
class TPriceSpinBox;

// The pending order dialog "Pending Order # <bill>": deletes the order or changes
// its entry price, stop and limit (as prices or offsets from the entry). It keeps the bill id and
// looks the order up again at submission; the change is sent as a copy, so the shared record
// changes only when the server pushes the order again.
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
    // After Open: the entry price box proposes price (the order's line dragged on
    // the chart); the stop and limit bounds follow it.
    void ProposeEntry(double price);

    void btnDeleteClick();
    void btnChangeClick();

protected:
    void InitDialog() override;
    void ProductChanged() override;
    void TickUpdate(const TTickData &tick) override;

private:
    bool CurrentOrder(TCustBillItem &order);
    // The entry price's bound from the live quote, the stop's and limit's from
    // the entry price box.
    void UpdateEntryBound();
    void UpdateBounds();
    LevelBoxes levelBoxes() const;
    // The stop (stop true) or limit price the boxes stand for.
    double level(bool stop) const;

    QString m_billId;
    QComboBox *cmbBS2, *cmbQty;
    QLineEdit *edtAmount, *edtOpenPriceHint, *edtStopHint2, *edtLimitHint2;
    TPriceSpinBox *edtOpenPrice, *edtStop2, *edtLimit2;
    QPushButton *btnSubmit2, *btnSubmit6;
};
