// Builds the language files from their text sources, and turns a language file
// back into source lines for translators.
#include "foundation/ProgramSwitches.h"
#include "foundation/TextCodec.h"
#include "model/LangSource.h"
#include "model/USYSResources.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// A language table without the built-in texts: exactly the entries of a file.
class TResItems final : public TCollectionOf<TResItem, TCollectionEx>
{
};

bool checkEntries(const QList<LangEntry> &entries, QString &error)
{
    QSet<QString> seen;
    for (const LangEntry &e : entries) {
        const QString where = e.classId + u'|' + e.resId;
        if (fromCp936(toCp936(e.text)) != e.text) {
            error = u"%1: text not representable in code page 936"_s.arg(where);
            return false;
        }
        const QString key = where.toCaseFolded();
        if (seen.contains(key)) {
            error = u"%1: entry given twice"_s.arg(where);
            return false;
        }
        seen.insert(key);
    }
    return true;
}

bool build(const QString &sourceName, const QString &outName, QString &error)
{
    QFile source(sourceName);
    if (!source.open(QIODevice::ReadOnly)) {
        error = u"cannot read %1"_s.arg(sourceName);
        return false;
    }
    QList<LangEntry> entries;
    QString parseError;
    if (!ParseLangSource(QString::fromUtf8(source.readAll()), entries, &parseError) ||
        !checkEntries(entries, parseError)) {
        error = sourceName + u": "_s + parseError;
        return false;
    }
    TSYSResources table;
    table.Clear();
    for (const LangEntry &e : entries)
        table.AddText(e.classId, e.resId, true, e.text);
    table.SortEntries();
    table.FileName = outName;
    if (!table.SaveToFile()) {
        error = u"cannot write %1"_s.arg(outName);
        return false;
    }
    return true;
}

QString readText(const QString &fileName, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"cannot read %1"_s.arg(fileName);
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The converted Traditional source with the term corrections applied.
bool correct(const QString &sourceName, const QString &tableName, const QString &outName,
             QString &error)
{
    const QString source = readText(sourceName, error);
    const QString table = error.isEmpty() ? readText(tableName, error) : QString();
    QList<TermCorrection> corrections;
    QString parseError;
    if (!error.isEmpty())
        return false;
    if (!ParseTermCorrections(table, corrections, &parseError)) {
        error = tableName + u": "_s + parseError;
        return false;
    }
    QSaveFile out(outName);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(ApplyTermCorrections(source, corrections).toUtf8()) < 0 || !out.commit()) {
        error = u"cannot write %1"_s.arg(outName);
        return false;
    }
    return true;
}

bool dump(const QString &fileName, QTextStream &out, QString &error)
{
    TResItems items;
    items.FileName = fileName;
    const bool complete = items.LoadFromFile();
    QList<LangEntry> entries;
    for (qsizetype i = 0; i < items.Count(); ++i)
        entries.append({items.at(i)->ClassId, items.at(i)->ResID, items.at(i)->Resource});
    out << FormatLangSource(entries);
    if (!complete)
        error = u"%1: stopped at a record that does not decode"_s.arg(fileName);
    return complete;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString usage =
        u"usage: qvxlng build SOURCE.txt OUT.lng | qvxlng dump FILE.lng | qvxlng correct "
        "CONVERTED.txt TERMS.txt OUT.txt\n"_s;
    const QString info =
        ProgramSwitches::InfoText(args, u"qvxlng"_s, QStringLiteral(QVX_VERSION), usage);
    if (!info.isEmpty()) {
        out << info;
        return 0;
    }
    QString error;
    bool ok = false;
    if (args.size() == 3 && args[0] == u"build"_s) {
        ok = build(args[1], args[2], error);
    } else if (args.size() == 4 && args[0] == u"correct"_s) {
        ok = correct(args[1], args[2], args[3], error);
    } else if (args.size() == 2 && args[0] == u"dump"_s) {
        ok = dump(args[1], out, error);
    } else {
        err << usage;
        return 2;
    }
    if (!ok)
        err << u"qvxlng: "_s << error << u'\n';
    return ok ? 0 : 1;
}
