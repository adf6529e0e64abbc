#pragma once

#include "screens/UBaseDlgEx.h"

#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCustBillItem;
class TCustBills;
class TPriceSpinBox;
class TProductItem;

// What a submitted order hands back for the receipt.
struct TTradeReceipt
{
    QString Title;
    QString BillId;
    QString stype;
    int Qty = 0;
    double Price = 0;
    int Digit = 2;
    QString Lots;                 // as the ticket and the grids show them
    double Stop = 0, Limit = 0;   // the levels sent, 0 = none
    std::optional<double> Profit; // a close: the profit realised at the price sent
};

// The base of the order dialogs: the product list (tradable products, by
// symbol), the order type list, the live prices, the two hidden-tab pages, the
// lot lists with their amount boxes, and the guarded send. The selected product
// is kept by symbol and copied whenever it is used: pushes replace records.
class TfrmTradeBaseDlg : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTradeBaseDlg)

public:
    TfrmTradeBaseDlg(TAppDM &dm, const QString &name, QWidget *parent = nullptr);

    // Selects symbol's product and runs the product change; false when the
    // product is not in the list (not tradable or unknown).
    bool SelectSymbol(const QString &symbol);
    QString Symbol() const { return m_symbol; }
    const TTradeReceipt &Receipt() const { return m_receipt; }

protected:
    // The selected product's current record; false when it is gone.
    bool CurrentProduct(TProductItem &product) const;
    virtual void ProductChanged();
    void TickUpdate(const TTickData &tick) override;
    // Whether a quote is for the selected product.
    bool IsOwnTick(const TTickData &tick) const;
    void UpdateTickCaption();
    // A pending order's stop and limit boxes and their hints bound by its kind
    // (the side list's index) and entry price, for the selected product.
    struct LevelBoxes
    {
        QLineEdit *stopHint, *limitHint;
        TPriceSpinBox *stop, *limit;
    };
    void ApplyPendingLevelBounds(int kindIndex, double entry, const LevelBoxes &boxes);
    // Stop and limit of a pending order are typed as prices or as offsets from its
    // entry price: the trader's choice, remembered in user.cfg. The toggle switches
    // the boxes (converting what they hold); kind gives the side list's index.
    bool PendingLevelsAsPrices() const { return m_pendingPrices; }
    QCheckBox *PendingLevelsToggle(const std::function<int()> &kind, const TPriceSpinBox *entry,
                                   const LevelBoxes &boxes);
    // The stop or limit price a pending box stands for, and a price put into it.
    double PendingLevel(int kindIndex, double entry, const TPriceSpinBox *box, bool stop) const;
    void SetPendingLevel(int kindIndex, double entry, TPriceSpinBox *box, bool stop, double price);
    // Writes the configuration after a toggle changed it.
    void RememberLevelChoice();

    // Fills a lot list (maximum 0 = none) and selects wantedSteps or the first.
    void FillQty(QComboBox *combo, int maximum, int wantedSteps);
    // The integer Qty of the selected lot entry; 0 when none.
    static int SelectedSteps(const QComboBox *combo);
    // trunc(lots x DAmount) for the selected lot entry.
    QString AmountText(const QComboBox *combo) const;
    // A text of this dialog from the language table, or a global one.
    QString Text(const QString &id, const QString &fallback) const
    {
        return GetResText(id, fallback);
    }
    QString GlobalText(const QString &id, const QString &fallback) const;
    // A copy of billId's record in list; false when it is not there.
    static bool CopyBill(const TCustBills &list, const QString &billId, TCustBillItem &bill);
    // The same at submission: when the bill is gone, goneText (with the bill id
    // for "%1") is shown, the dialog closes and nothing is sent.
    bool BillAtSubmit(const TCustBills &list, const QString &billId, TCustBillItem &bill,
                      const QString &goneText);

    // Disables button and shows the busy cursor while send runs (it waits for
    // the server); on failure shows the text in the information box. True on
    // success while the dialog is still open.
    bool SendGuarded(QPushButton *button, const std::function<bool(QString &)> &send);

    QComboBox *cmbPro;
    QComboBox *cmbType;
    QLabel *lblTickCaption;
    QStackedWidget *PageControl1;
    TTradeReceipt m_receipt;

private:
    void cmbProChange(int index);

    QStringList m_symbols;
    QString m_symbol;
    bool m_pendingPrices = true;
};

// A label, a combo box (with an accessible name) and a read-only line edit
// with their names.
QLabel *NamedLabel(const QString &name, const QString &text);
QComboBox *NamedCombo(const QString &name, const QString &accessibleName);
QLineEdit *ReadOnlyEdit(const QString &name);
// A button with a name and its text.
QPushButton *NamedButton(const QString &name, const QString &text);
