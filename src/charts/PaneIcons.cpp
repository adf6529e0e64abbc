#include "charts/PaneIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>

using namespace Qt::StringLiterals;

namespace PaneIcons {

namespace {

void arrow(QPainter &p, bool up, const QColor &colour)
{
    const QPolygon shape =
        up ? QPolygon({{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}})
           : QPolygon({{8, 15}, {15, 8}, {11, 8}, {11, 1}, {5, 1}, {5, 8}, {1, 8}});
    p.setBrush(colour);
    p.setPen(colour.darker());
    p.drawPolygon(shape);
}

void face(QPainter &p, const QColor &colour, int mouth)
{
    p.setBrush(colour);
    p.setPen(Qt::black);
    p.drawEllipse(1, 1, 13, 13);
    p.setBrush(Qt::black);
    p.drawEllipse(4, 5, 2, 2);
    p.drawEllipse(9, 5, 2, 2);
    p.setBrush(Qt::NoBrush);
    if (mouth > 0)
        p.drawArc(4, 6, 8, 6, 200 * 16, 140 * 16);
    else if (mouth < 0)
        p.drawArc(4, 10, 8, 6, 20 * 16, 140 * 16);
    else
        p.drawLine(5, 11, 10, 11);
}

void letter(QPainter &p, const QString &text, const QColor &colour)
{
    p.setBrush(colour);
    p.setPen(colour.darker());
    p.drawRoundedRect(0, 0, 15, 15, 3, 3);
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

void ball(QPainter &p, int x, int y, int d, const QColor &colour)
{
    QRadialGradient g(x + d / 3.0, y + d / 3.0, d);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.4, colour);
    g.setColorAt(1, colour.darker(200));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(x, y, d, d);
}

void hand(QPainter &p, bool up)
{
    p.setBrush(QColor(255, 214, 170));
    p.setPen(QColor(120, 70, 30));
    if (up) {
        p.drawRect(6, 1, 3, 8);
        p.drawRoundedRect(3, 7, 10, 8, 2, 2);
    } else {
        p.drawRect(6, 7, 3, 8);
        p.drawRoundedRect(3, 1, 10, 8, 2, 2);
    }
}

void draw(QPainter &p, int number)
{
    switch (number) {
    case 1:
        arrow(p, true, Qt::red);
        break;
    case 2:
        arrow(p, false, QColor(0, 170, 0));
        break;
    case 3:
        face(p, Qt::yellow, 1);
        break;
    case 4:
        face(p, Qt::yellow, -1);
        break;
    case 5:
        face(p, QColor(255, 160, 60), 0);
        break;
    case 6:
        face(p, QColor(120, 200, 255), 1);
        break;
    case 7:
        letter(p, u"B"_s, QColor(200, 0, 0));
        break;
    case 8:
        letter(p, u"S"_s, QColor(0, 140, 0));
        break;
    case 9:
        p.setBrush(QColor(190, 140, 60));
        p.setPen(QColor(110, 70, 20));
        p.drawEllipse(2, 5, 12, 10);
        p.drawRect(6, 2, 4, 4);
        p.setPen(Qt::yellow);
        p.drawText(QRect(2, 5, 12, 10), Qt::AlignCenter, u"$"_s);
        break;
    case 10:
        p.setPen(QColor(110, 70, 20));
        p.drawLine(8, 9, 8, 15);
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 7);
        break;
    case 11:
        hand(p, true);
        break;
    case 12:
        hand(p, false);
        break;
    case 13:
        ball(p, 1, 1, 14, Qt::red);
        break;
    case 14:
        ball(p, 1, 1, 14, Qt::blue);
        break;
    case 15:
        p.setPen(QPen(QColor(0, 90, 200), 2));
        p.drawEllipse(8, 0, 3, 3);
        p.drawLine(9, 4, 7, 9);
        p.drawLine(7, 9, 11, 14);
        p.drawLine(7, 9, 3, 14);
        p.drawLine(8, 6, 12, 8);
        p.drawLine(8, 6, 4, 6);
        break;
    case 16:
        ball(p, 1, 3, 13, QColor(220, 20, 20));
        p.setPen(QColor(0, 130, 0));
        p.drawLine(8, 4, 10, 0);
        break;
    case 17:
        ball(p, 1, 2, 13, QColor(255, 140, 0));
        break;
    case 18:
        ball(p, 0, 8, 7, Qt::red);
        ball(p, 8, 8, 7, Qt::blue);
        ball(p, 4, 1, 7, QColor(0, 160, 0));
        break;
    case 19:
        p.setBrush(Qt::white);
        p.setPen(Qt::darkGray);
        p.drawRect(2, 4, 9, 10);
        p.drawArc(9, 6, 6, 6, -90 * 16, 180 * 16);
        break;
    case 20:
        p.setBrush(QColor(200, 230, 255));
        p.setPen(Qt::darkGray);
        p.drawPolygon(QPolygon({{2, 1}, {14, 1}, {9, 8}, {7, 8}}));
        p.drawLine(8, 8, 8, 14);
        p.drawLine(4, 14, 12, 14);
        break;
    case 21:
        p.setPen(QPen(QColor(0, 130, 0), 2));
        p.drawText(QRect(0, 0, 11, 16), Qt::AlignCenter, u"$"_s);
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        p.drawPolygon(QPolygon({{13, 1}, {16, 6}, {10, 6}}));
        p.drawLine(13, 6, 13, 14);
        break;
    }
}

QImage make(int number)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, number);
    return image;
}

} // namespace

const QImage &Icon(int number)
{
    static const QImage none;
    static const std::array<QImage, Count> icons = [] {
        std::array<QImage, Count> out;
        for (int i = 0; i < Count; ++i)
            out[size_t(i)] = make(i + 1);
        return out;
    }();
    return number >= 1 && number <= Count ? icons[size_t(number - 1)] : none;
}

} // namespace PaneIcons
