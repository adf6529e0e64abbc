#pragma once

#include "session/DisplayTexts.h"

#include <QList>
#include <QStaticText>
#include <QStringList>
#include <QWidget>
#include <array>

// The account line above the bottom tabs: the language table's format (HTML with
// bold values and entities) is read once into plain spans whose fixed texts are
// laid out and measured once; a quote only puts new values into the "%s" slots,
// measured from a per-character advance table, and repaints. No rich-text layout
// per quote. The whole line is red or amber near forced liquidation.
class TAccountLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAccountLine)

public:
    explicit TAccountLine(QWidget *parent = nullptr);

    // format: the line's HTML; its "%s" are the value slots, in order.
    void SetFormat(const QString &format);
    // The values of the slots and the alert colour; repaints only on a change.
    void SetValues(const QStringList &values, AccountAlert alert);
    // The line as shown, as plain text (also its accessible name).
    QString text() const { return m_text; }
    AccountAlert Alert() const { return m_alert; }
    QColor TextColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Span
    {
        QString text; // a fixed text; empty for a value slot
        int value = -1;
        bool bold = false;
        qreal width = 0; // a fixed text's, measured once
        QStaticText laidOut = {};
    };
    struct Advances
    {
        QFont font;
        qreal ascent = 0;
        std::array<qreal, 128> ascii{};
    };
    static void fillAdvances(const QFont &font, Advances &advances);
    void measure();
    qreal valueWidth(const Span &span) const;
    qreal lineWidth() const;
    QString plainText() const;

    QList<Span> m_spans;
    QStringList m_values;
    AccountAlert m_alert = AccountAlert::None;
    QString m_text;
    Advances m_regular, m_bold;
};
