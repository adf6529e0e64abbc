#include "widgets/FlatGP.h"

#include <QApplication>
#include <QDialog>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

QPointer<TFlatGP> &hot()
{
    static QPointer<TFlatGP> control;
    return control;
}

QTimer &hoverTimer();

void checkHot()
{
    TFlatGP *control = hot();
    if (control && control->isVisible() &&
        control->rect().contains(control->mapFromGlobal(QCursor::pos())))
        return;
    hot() = nullptr;
    hoverTimer().stop();
    if (control)
        control->update();
}

// One timer for every flat button: a hot control the pointer left loses its hover.
QTimer &hoverTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer(qApp);
        t->setInterval(100);
        QObject::connect(t, &QTimer::timeout, t, &checkHot);
        return t;
    }();
    return *timer;
}

} // namespace

TFlatGP::TFlatGP(const QString &caption, QWidget *parent) : QAbstractButton(parent)
{
    setText(caption);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(caption);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (ModalResult == 0)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(window()))
            dialog->done(ModalResult);
    });
}

TFlatGP::~TFlatGP()
{
    if (hot() == this)
        hot() = nullptr;
}

TFlatGP *TFlatGP::HotControl()
{
    return hot().data();
}

QSize TFlatGP::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return QSize(qMax(60, text.width() + 16), qMax(22, text.height() + 8));
}

void TFlatGP::becomeHot()
{
    if (hot() == this || !isEnabled())
        return;
    TFlatGP *before = hot();
    hot() = this;
    if (before)
        before->update();
    update();
    hoverTimer().start();
}

void TFlatGP::enterEvent(QEnterEvent *event)
{
    becomeHot();
    QAbstractButton::enterEvent(event);
}

void TFlatGP::mouseMoveEvent(QMouseEvent *event)
{
    becomeHot();
    QAbstractButton::mouseMoveEvent(event);
}

void TFlatGP::nextCheckState()
{
    // A flat button is never checkable: a click only clicks.
}

void TFlatGP::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    if (IsHot()) {
        p.fillRect(r, ColorShadow);
    } else if (Style == FlatStyle::fsColor) {
        const bool horizontal = Direction == FlatX::FxLeft || Direction == FlatX::FxRight;
        const bool reversed = Direction == FlatX::FxRight || Direction == FlatX::FxBottom;
        QLinearGradient g(0, 0, horizontal ? r.width() : 0, horizontal ? 0 : r.height());
        g.setColorAt(reversed ? 1 : 0, BeginColor);
        g.setColorAt(reversed ? 0 : 1, OverColor);
        p.fillRect(r, g);
    } else if (!Transparent) {
        p.fillRect(r, palette().button());
    }
    if (!Glyph.isNull())
        p.drawPixmap(Stretch ? r : QRect(QPoint(1, 1), Glyph.size()), Glyph);
    p.setPen(ColorBorder);
    if (Round) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    } else {
        const int x1 = r.right(), y1 = r.bottom();
        if (EdgeBorders & ebLeft)
            p.drawLine(0, 0, 0, y1);
        if (EdgeBorders & ebTop)
            p.drawLine(0, 0, x1, 0);
        if (EdgeBorders & ebRight)
            p.drawLine(x1, 0, x1, y1);
        if (EdgeBorders & ebBottom)
            p.drawLine(0, y1, x1, y1);
    }
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r, int(Alignment), text());
        return;
    }
    // Embossed: the highlight one pixel down and right, the shadow over it, both
    // without smoothing so the two stay crisp.
    QFont crisp = font();
    crisp.setStyleStrategy(QFont::NoAntialias);
    p.setFont(crisp);
    p.setPen(palette().color(QPalette::Light));
    p.drawText(r.translated(1, 1), int(Alignment), text());
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(r, int(Alignment), text());
}
