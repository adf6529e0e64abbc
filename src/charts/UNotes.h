#pragma once

#include <QDialog>

class QPlainTextEdit;

// The usage notes of a pane ("指标用法", after the formula file's name, which the
// opener puts in front): the "*" lines of its program, editable; saving accepts
// the dialog with the memo's lines.
class TNotes final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TNotes)

public:
    explicit TNotes(const QStringList &notes, QWidget *parent = nullptr);

    QStringList Lines() const;

private:
    QPlainTextEdit *m_memo;
};
