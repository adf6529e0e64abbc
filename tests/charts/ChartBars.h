#pragma once

#include "charts/UChartData.h"

#include <QDateTime>
#include <QtEndian>
#include <cmath>

// A chart data reply for a request record: the record echoed, then n hourly bars
// ending an hour ago, rising and falling in a wave around 2000.
inline QByteArray chartReply(const QByteArray &request, int n)
{
    QByteArray r = request;
    const qint64 now = QDateTime::currentSecsSinceEpoch() / 3600 * 3600;
    for (int i = 0; i < n; ++i) {
        QByteArray bar(TChartDataContainer::BarRecordSize, '\0');
        qToLittleEndian<quint32>(quint32(now - qint64(n - i) * 3600), bar.data());
        const double open = 2000 + 20 * std::sin(i / 7.0), close = open + ((i % 3) - 1) * 2.5;
        const double values[] = {open, std::min(open, close) - 1.5, std::max(open, close) + 1.5,
                                 close, 0};
        for (int k = 0; k < 5; ++k)
            qToLittleEndian<double>(values[k], bar.data() + 4 + 8 * k);
        r += bar;
    }
    return r;
}
