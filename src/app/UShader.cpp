#include "app/UShader.h"

#include <QPainter>
#include <cmath>

QColor ShaderBandColor(const QColor &from, const QColor &to, int band)
{
    auto channel = [band](int a, int b) {
        return int(std::lround(a + band * double(b - a) / TShader::Bands));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

TShader::TShader(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TShader::set(QColor &field, const QColor &value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void TShader::SetDirection(bool leftToRight)
{
    if (m_direction == leftToRight)
        return;
    m_direction = leftToRight;
    update();
}

void TShader::paintGradient(QPainter &p, const QRect &area, const QColor &from, const QColor &to) const
{
    const int length = m_direction ? area.width() : area.height();
    p.save();
    p.setClipRect(area);
    for (int n = 0; n < Bands; ++n) {
        const int start = n * length / Bands;
        const int end = (n + 1) * length / Bands + 1; // one pixel longer, clipped
        const QRect band = m_direction ? QRect(area.left() + start, area.top(), end - start, area.height())
                                       : QRect(area.left(), area.top() + start, area.width(), end - start);
        p.fillRect(band, ShaderBandColor(from, to, n));
    }
    p.restore();
}

void TShader::paintEvent(QPaintEvent *)
{
    if (!m_from.isValid())
        return;
    QPainter p(this);
    const QRect r = rect();
    if (!m_fromMirror.isValid()) {
        paintGradient(p, r, m_from, m_to);
        return;
    }
    QRect first = r, second = r;
    if (m_direction) {
        first.setRight(r.left() + r.width() / 2 - 1);
        second.setLeft(r.left() + r.width() / 2);
    } else {
        first.setBottom(r.top() + r.height() / 2 - 1);
        second.setTop(r.top() + r.height() / 2);
    }
    paintGradient(p, first, m_from, m_to);
    paintGradient(p, second, m_fromMirror, m_toMirror.isValid() ? m_toMirror : m_fromMirror);
}
