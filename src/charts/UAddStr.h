#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The text tool's dialog ("添加文字"): the text, its colour and its size.
class TAddStr final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAddStr)

public:
    // colour is a Windows value $BBGGRR; size in points.
    TAddStr(quint32 colour, const QString &text, int size, QWidget *parent = nullptr);

    quint32 Colour() const { return m_colour; }
    QString Text() const;
    int FontSize() const;

private:
    void showColour();

    quint32 m_colour;
    QPlainTextEdit *m_memo;
    QPushButton *m_swatch;
    QSpinBox *m_size;
};
