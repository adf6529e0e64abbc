#pragma once

#include "screens/UTradeBaseDlg.h"
#include "screens/UTypes.h"

class QCheckBox;
class TPriceSpinBox;
namespace OrderRules {
enum class PendingKind;
}

// The new order dialog "订单": page 0 a market order (lots, stop and limit as
// offsets or prices, Sell and Buy), page 1 a pending order (kind, lots, entry
// price with its bound, stop and limit as prices or offsets, bound by the entry
// price); each page's toggle is remembered. The rules of the order are
// OrderRules'; a refused price turns its box red and nothing is sent.
class TfrmOrderNewDlg final : public TfrmTradeBaseDlg
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOrderNewDlg)

public:
    explicit TfrmOrderNewDlg(TAppDM &dm, QWidget *parent = nullptr);

    // The market page for symbol (the side is accepted and has no effect).
    bool OpenMarket(const QString &symbol, TTradeType side = ttAll);
    // The pending page for symbol; kind SellES when preset is not 0, else SellEL.
    bool OpenPending(const QString &symbol, int preset = 1);
    // The pending page for symbol proposing entry, its kind the one that entry makes
    // against the live quote (OrderRules::KindForEntry).
    bool OpenPendingAt(const QString &symbol, double entry);

    void btnSideClick(int side);
    void btnSubmitPendingClick();

protected:
    void InitDialog() override;
    void ProductChanged() override;
    void TickUpdate(const TTickData &tick) override;

private:
    QWidget *createMarketPage();
    QWidget *createPendingPage();
    void showPendingPage(OrderRules::PendingKind kind);
    void UpdatePendingBound();
    // The market page's stop and limit boxes as offsets from the quote or as prices,
    // as the toggle says; as prices their hints give each side's bound.
    void SetUpMarketLevels();
    void ShowMarketLevelHints();
    // The pending page's stop and limit bounds, from the entry price box.
    void UpdatePendingLevelBounds();
    void cmbBS2Change();
    bool Submit(QPushButton *button, bool pending, int side);

    QComboBox *cmbQty, *cmbQty2, *cmbBS2;
    QLineEdit *edtAmount, *edtAmount2, *edtStopHint, *edtLimitHint, *edtStopLimitHint;
    QLineEdit *edtStopHint2, *edtLimitHint2;
    QCheckBox *chbStop, *chbLimit, *chbMarketPrices;
    TPriceSpinBox *edtStop, *edtLimit, *edtStopLimit, *edtStop2, *edtLimit2;
    QPushButton *btnSell, *btnBuy, *btnPendingSubmit;
};
