#pragma once

#include <QByteArray>
#include <QString>

// Writes the initial corpus of each harness into dir/<harness>/<name>, every file
// made by the project's own writers (record encoders, frame builder, file savers).
class Corpus final
{
public:
    explicit Corpus(const QString &dir) : m_dir(dir) {}

    void add(const QString &harness, const QString &name, const QByteArray &bytes);
    // A scratch path for writers that only write files.
    QString scratch(const QString &name) const;
    bool ok() const { return m_ok; }

private:
    QString m_dir;
    bool m_ok = true;
};

// The inputs of the network decoders: frames, records, pushes, requests, bars.
void writeWireCorpus(Corpus &corpus);
// The inputs of the file readers: descriptor, INI, language, update list,
// indicator library, snapshot, formula.
void writeFileCorpus(Corpus &corpus);
