#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TGListBox;
class TGS;

// The formula editor ("公式编辑器"): the program of one pane with its name, title
// and DRAWK fields kept in step with the TECHNAME:, TECHTITLE: and DRAWK: lines,
// the function list with its help, and a test compile on sample bars.
class TEditFunc1 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEditFunc1)

public:
    explicit TEditFunc1(QWidget *parent = nullptr);
    ~TEditFunc1() override;

    void SetProgram(const QString &text);
    // The program, lines joined by CR LF.
    QString Program() const;
    // "测试通过" or "代码错误" and the error, as the compile button shows it.
    QString TestCompile();

    QLineEdit *NameEdit() const { return m_name; }
    QLineEdit *TitleEdit() const { return m_title; }
    QCheckBox *DrawK() const { return m_drawk; }
    QPlainTextEdit *Memo() const { return m_memo; }
    QPlainTextEdit *Messages() const { return m_messages; }
    TGListBox *FuncList() const { return m_funcList; }
    QString StatusText(int panel) const;

private:
    QWidget *makeTop();
    void fieldsFollowMemo();
    void setValue(const QString &key, const QString &value);
    void showHelp();
    void showCaret();
    void upperCase();
    void accepted();

    std::unique_ptr<TGS> m_engine; // lists the function names
    QLineEdit *m_name = nullptr;
    QLineEdit *m_title = nullptr;
    QCheckBox *m_drawk = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QPlainTextEdit *m_messages = nullptr;
    TGListBox *m_funcList = nullptr;
    QLabel *m_status[5] = {};
    bool m_syncing = false;
};
