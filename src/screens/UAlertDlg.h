#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAlertItem;
class TAppDM;

// The small dialog that adds a price alert: symbol, bid or ask, above or below,
// price, an optional expiry day and a note. Its button sends the alert and stays
// disabled until the server answered; a refusal is shown in the dialog, which
// stays open. Accepted means the server stored the alert.
class TfrmAlertDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAlertDlg)

public:
    explicit TfrmAlertDlg(TAppDM &dm, QWidget *parent = nullptr);

    // Proposes symbol and, when not 0, price (the current bid otherwise).
    void Propose(const QString &symbol, double price);
    // Changes alert instead: its fields are filled in; submitting stores the new
    // alert first and then deletes the old one, so a failure never loses both.
    void Edit(const TAlertItem &alert);
    // After a change was accepted: why the old alert could not be deleted, if so
    // (then both are kept); empty otherwise.
    QString ReplaceError() const { return m_replaceError; }

private:
    void symbolChanged();
    void btnSubmitClick();

    TAppDM &m_dm;
    QComboBox *m_symbol;
    QComboBox *m_field;
    QComboBox *m_direction;
    QDoubleSpinBox *m_price;
    QCheckBox *m_expires;
    QDateEdit *m_expiry;
    QLineEdit *m_note;
    QLabel *m_message;
    QPushButton *m_submit;
    qint32 m_replaces = 0;
    QString m_replaceError;
};
