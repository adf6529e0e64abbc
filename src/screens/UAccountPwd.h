#pragma once

#include "screens/UBaseDlgEx.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "设置密码": old, new and confirmation, checked here before anything is sent;
// the server's answer decides whether the dialog closes.
class TfrmAccountPwd final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAccountPwd)

public:
    explicit TfrmAccountPwd(TAppDM &dm, QWidget *parent = nullptr);

    void Button1Click();

private:
    void paintLabel(QLabel *label, bool wrong);

    QLabel *m_labels[3];
    QLineEdit *m_edits[3];
    QPushButton *m_ok;
};
