// The pane's data as a text table, for support and for checking a formula by hand.
#include "formula/Tbian.h"
#include "formula/gongsi.h"
#include "foundation/TextCodec.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

QString TGS::DumpText() const
{
    std::vector<const Tbian *> columns = InputSeries();
    for (const Tbian *s : WorkingSeries())
        columns.push_back(s);
    QString header = u"序号"_s.leftJustified(6) + u'|';
    for (const Tbian *s : columns)
        header += s->name().rightJustified(20) + u'|';
    QString out;
    for (const QString &line : TranslatedProgram())
        out += line + u"\r\n"_s;
    out += QString(header.size(), u'-') + u"\r\n"_s + header + u"\r\n"_s;
    const int bars = BarCount();
    for (int i = 0; i < bars; ++i) {
        out += QString::number(i + 1).leftJustified(6) + u'|';
        for (const Tbian *s : columns)
            out += QString::asprintf("%20.6f|", i < s->count() ? (*s)[i] : 0.0);
        out += u"\r\n"_s;
    }
    return out;
}

bool TGS::DumpData(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toCp936(DumpText()));
    return file.commit();
}
