#pragma once

#include "screens/UBaseDlgEx.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;

// Opens a practice account: seven checked fields, then the request to the
// practice server; on success the new id is shown as account and password.
class TfrmCustRegister final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCustRegister)

public:
    explicit TfrmCustRegister(TAppDM &dm, QWidget *parent = nullptr);

    // Runs the dialog modally; true when an account was opened, with its id.
    static bool Execute(TAppDM &dm, QWidget *parent, QString &newId);

private:
    void AdvGlowButton1Click();
    QLineEdit *addField(class QGridLayout *grid, int row, const QString &edit, const QString &label,
                        const QString &labelText, int maxLength);

    QHash<QString, QLineEdit *> m_edits; // by field key
    QHash<QString, QLabel *> m_labels;   // by edit name
    QPushButton *m_submit = nullptr;
    QString m_newId;
};
