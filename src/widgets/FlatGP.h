#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

// A flat panel that acts as a button: a hover colour (one hot control at a time,
// cleared by a shared 100 ms timer once the pointer left it), an optional gradient,
// border lines on chosen edges, a glyph, and a modal result that a click hands to
// its dialog. A disabled control draws its caption embossed.
class TFlatGP final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFlatGP)

public:
    enum class FlatStyle
    {
        fsNone,
        fsColor
    };
    enum class FlatX
    {
        FxLeft,
        FxTop,
        FxRight,
        FxBottom
    };
    enum Edge
    {
        ebLeft = 1,
        ebTop = 2,
        ebRight = 4,
        ebBottom = 8,
        ebAll = 15
    };

    explicit TFlatGP(const QString &caption = QString(), QWidget *parent = nullptr);
    ~TFlatGP() override;

    QPixmap Glyph;
    bool Stretch = false;
    int EdgeBorders = ebAll;
    bool Transparent = false;
    QColor ColorShadow = QColor(0xE0, 0xE8, 0xF8);
    QColor ColorBorder = QColor(0, 0x80, 0);
    QColor BeginColor = QColor(0x80, 0x80, 0x80);
    QColor OverColor = Qt::white;
    FlatStyle Style = FlatStyle::fsNone;
    FlatX Direction = FlatX::FxTop;
    bool Round = false;
    int ModalResult = 0; // 0: none
    Qt::Alignment Alignment = Qt::AlignCenter;

    // The control the pointer is over, if any.
    static TFlatGP *HotControl();
    bool IsHot() const { return HotControl() == this; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void nextCheckState() override;

private:
    void becomeHot();
};
