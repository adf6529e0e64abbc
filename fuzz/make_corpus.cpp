// fuzz_make_corpus DIR: writes every harness's initial corpus under DIR.
#include "Corpus.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <cstdio>

void Corpus::add(const QString &harness, const QString &name, const QByteArray &bytes)
{
    const QString dir = m_dir + u'/' + harness;
    QFile file(dir + u'/' + name);
    if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_make_corpus: cannot write %s\n", qPrintable(file.fileName()));
        m_ok = false;
    }
}

QString Corpus::scratch(const QString &name) const
{
    return fuzz::scratchDir() + u'/' + name;
}

int main(int argc, char **argv)
{
    fuzz::ensureApp();
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir(dir).removeRecursively();
    Corpus corpus(dir);
    writeWireCorpus(corpus);
    writeFileCorpus(corpus);
    return corpus.ok() ? 0 : 1;
}
