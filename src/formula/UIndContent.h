#pragma once

#include <QDialog>

class QPlainTextEdit;
class TSYSResources;

// The whole editing text of one indicator definition, with a test compile.
class TfrmIndContent final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmIndContent)

public:
    explicit TfrmIndContent(QWidget *parent = nullptr);

    // Shows text under caption; on OK text becomes the memo's text and the result is true.
    static bool EditContent(const QString &caption, QString &text, QWidget *parent = nullptr,
                            TSYSResources *resources = nullptr);
    // "编译通过" or "代码错误": the translation on the sample bars, without volume.
    static QString TestCompile(const QString &text);

    QPlainTextEdit *Memo() const { return m_memo; }

private:
    QPlainTextEdit *m_memo;
};
