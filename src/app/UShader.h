#pragma once

#include <QColor>
#include <QWidget>

// The colour of band n (0..127) of a gradient from one colour to another: each
// channel start + n × (end − start) / 128, rounded to the nearest integer.
QColor ShaderBandColor(const QColor &from, const QColor &to, int band);

// A panel painted as a gradient of 128 bands, top to bottom (or left to right with
// Direction), optionally split at its middle into a second, mirrored gradient. An
// invalid colour stands for "none".
class TShader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TShader)

public:
    static constexpr int Bands = 128;

    explicit TShader(QWidget *parent = nullptr);

    void SetFromColor(const QColor &c) { set(m_from, c); }
    void SetToColor(const QColor &c) { set(m_to, c); }
    void SetDirection(bool leftToRight);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void set(QColor &field, const QColor &value);
    void paintGradient(class QPainter &p, const QRect &area, const QColor &from,
                       const QColor &to) const;

    QColor m_from = Qt::blue;
    QColor m_to = Qt::black;
    QColor m_fromMirror;
    QColor m_toMirror;
    bool m_direction = false;
};
