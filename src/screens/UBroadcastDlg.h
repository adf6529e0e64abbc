#pragma once

#include "screens/UBaseDlgEx.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSafeTextBrowser;
class TMails;

// The system broadcast viewer: one server message at a time, newest first, with
// previous and next. HTML messages are shown without fetching anything; text
// messages as plain text. Closing only hides it.
class TfrmBroadcastDlg final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBroadcastDlg)

public:
    explicit TfrmBroadcastDlg(TAppDM &dm, QWidget *parent = nullptr);

    TMails *Mails = nullptr; // not owned
    // Displays the newest mail and shows the dialog without waiting.
    void ShowNewest();
    void Display(int index);
    int Index() const { return m_index; }

private:
    QPushButton *m_previous;
    QPushButton *m_next;
    QLineEdit *m_subject;
    QLineEdit *m_from;
    TSafeTextBrowser *m_html;
    QPlainTextEdit *m_text;
    int m_index = -1;
};
