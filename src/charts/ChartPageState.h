#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

// What a chart page keeps across sessions: its product and period, its indicators,
// pane heights and zoom, and its drawings. A drawing's points are kept by the
// time of their bar (YYYYMMDDhhmm), so they find their bars again in any bar set.
struct ChartDrawing
{
    qint32 tool = 0;
    quint32 colour = 0;
    quint8 penStyle = 0;
    qint32 penWidth = 1;
    qint32 fontSize = 8;
    QString text;
    std::array<qint64, 3> times{};
    std::array<float, 3> prices{};
    bool operator==(const ChartDrawing &) const = default;
};

struct ChartPageState
{
    QString symbol;
    int period = 0; // minutes
    QStringList indicators;
    QVector<int> paneHeights;
    int scale = 0; // pixels a bar; 0: the chart's own
    QVector<ChartDrawing> drawings;
    bool operator==(const ChartPageState &) const = default;

    QByteArray toBytes() const;
    // Nothing from bytes this form did not write.
    static std::optional<ChartPageState> fromBytes(const QByteArray &bytes);
};
