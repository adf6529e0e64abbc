#pragma once

#include "screens/UBaseDlgEx.h"

class QLineEdit;

// "账户信息": the account's fourteen figures, read-only, refilled on every quote
// that changed them and on every customer push.
class TfrmAccountDlgX final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAccountDlgX)

public:
    explicit TfrmAccountDlgX(TAppDM &dm, QWidget *parent = nullptr);

    void FillBoxes();
    // The box of that object name ("edtBalance", ...), for its readers.
    QLineEdit *Box(const QString &name) const;

protected:
    void TickUpdate(const TTickData &tick) override;
};
