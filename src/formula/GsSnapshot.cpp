// Snapshot files: the source text, the input series and the previous close, after
// the magic "MORVANTIX"; little-endian.
#include "formula/FormulaTexts.h"
#include "formula/GsState.h"
#include "formula/Tbian.h"
#include "formula/gongsi.h"
#include "foundation/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr char Magic[] = "MORVANTIX";
constexpr qsizetype MagicSize = 9;
constexpr qint32 MaxNameBytes = 2000;

struct SnapshotSeries
{
    QString name;
    std::vector<double> values;
};

// Reads the file's parts, checking every length against what is left.
class SnapshotReader
{
public:
    explicit SnapshotReader(const QByteArray &data) : m_data(data) {}

    bool int32(qint32 &value)
    {
        if (m_data.size() - m_pos < 4)
            return false;
        value = qFromLittleEndian<qint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool bytes(qint32 size, QByteArray &out)
    {
        if (size < 0 || m_data.size() - m_pos < size)
            return false;
        out = m_data.mid(m_pos, size);
        m_pos += size;
        return true;
    }
    bool doubles(qint32 count, std::vector<double> &out)
    {
        if (count < 0 || (m_data.size() - m_pos) / 8 < count)
            return false;
        out.resize(size_t(count));
        for (qint32 i = 0; i < count; ++i)
            out[size_t(i)] = qFromLittleEndian<double>(m_data.constData() + m_pos + 8 * i);
        m_pos += 8 * qsizetype(count);
        return true;
    }
    bool atEnd() const { return m_pos >= m_data.size(); }

private:
    const QByteArray &m_data;
    qsizetype m_pos = MagicSize;
};

void putInt32(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putDouble(QByteArray &out, double value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

} // namespace

bool TGS::SaveSnapshot(const QString &fileName) const
{
    if (d->inputs->list.empty())
        return false;
    QByteArray out(Magic, MagicSize);
    const QByteArray text = toCp936(GetSourceText());
    putInt32(out, qint32(text.size()));
    out.append(text);
    putInt32(out, qint32(d->inputs->list.size()));
    for (const auto &series : d->inputs->list) {
        const QByteArray name = toCp936(series->name());
        putInt32(out, qint32(name.size()));
        out.append(name);
        putInt32(out, series->count());
        for (int i = 0; i < series->count(); ++i)
            putDouble(out, (*series)[i]);
    }
    putDouble(out, d->prevClose);
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}

bool TGS::LoadSnapshot(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (data.size() < MagicSize || QByteArrayView(data).first(MagicSize).compare(
                                       QByteArrayView(Magic, MagicSize), Qt::CaseInsensitive) != 0)
        return false;
    // The whole file is checked before anything of the engine changes.
    SnapshotReader reader(data);
    qint32 size = 0, seriesCount = 0;
    QByteArray text;
    std::vector<SnapshotSeries> series;
    bool ok = reader.int32(size) && reader.bytes(size, text) && reader.int32(seriesCount) &&
              seriesCount >= 0;
    for (qint32 k = 0; ok && k < seriesCount; ++k) {
        QByteArray name;
        qint32 count = 0;
        SnapshotSeries s;
        ok = reader.int32(size) && size <= MaxNameBytes && reader.bytes(size, name) &&
             reader.int32(count) && count <= Tbian::Capacity && reader.doubles(count, s.values);
        s.name = fromCp936(name).toLower();
        series.push_back(std::move(s));
    }
    std::vector<double> prevClose;
    if (ok && !reader.atEnd() && !reader.doubles(1, prevClose))
        prevClose.clear();
    if (!ok) {
        d->error = FormulaTexts::snapshotDamaged(fileName);
        return false;
    }
    ClearAll();
    for (const SnapshotSeries &s : series) {
        Tbian *target = d->inputs->add(s.name, 0);
        target->SetValues(s.values.data(), int(s.values.size()));
    }
    if (!prevClose.empty())
        d->prevClose = prevClose.front();
    const QString source = fromCp936(text);
    if (!source.isEmpty())
        CompileText(source);
    return true;
}
