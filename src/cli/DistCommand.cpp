#include "cli/DistCommand.h"

#include "foundation/IniFile.h"
#include "launcher/USoftDistribution.h"

#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"Distribution"_s;

struct Failure
{
    QString text;
};

// Value of --name in args, or empty; a flag without a value is an error.
QString option(const QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return QString();
    if (at + 1 >= args.size())
        throw Failure{u"%1 needs a value"_s.arg(name)};
    return args.at(at + 1);
}

void setProperty(TSoftDistribution &dist, const QString &key, const QString &value)
{
    const TPropInfo *p = dist.properties().find(key);
    if (!p)
        throw Failure{u"unknown key %1"_s.arg(key)};
    if (p->valueClass() == PropValueClass::Text) {
        p->setText(dist, value);
        return;
    }
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok)
        throw Failure{u"%1 must be a whole number, not \"%2\""_s.arg(key, value)};
    p->setOrd(dist, number);
}

void loadPicture(const QString &fileName, TDistributionPicture &picture, QString &className)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{u"cannot read %1: %2"_s.arg(fileName, file.errorString())};
    picture.data = file.readAll();
    picture.format = TDistributionPicture::sniff(picture.data);
    if (picture.format == TDistributionPicture::Format::None)
        throw Failure{u"%1 is not a GIF, JPEG or BMP picture"_s.arg(fileName)};
    className = TDistributionPicture::classNameOf(picture.format);
}

void writeDescriptor(const QStringList &args)
{
    const QString from = option(args, u"--from"_s);
    const QString to = option(args, u"--out"_s);
    if (from.isEmpty() || to.isEmpty())
        throw Failure{u"dist write needs --from FILE.ini and --out FILE.dst"_s};
    const IniFile ini(from, IniFile::Encoding::Utf8);
    if (!ini.exists())
        throw Failure{u"cannot read %1"_s.arg(from)};
    TSoftDistribution dist;
    for (const QString &key : ini.sectionKeys(Section))
        setProperty(dist, key, ini.readString(Section, key));
    if (const QString soft = option(args, u"--soft-title"_s); !soft.isEmpty())
        loadPicture(soft, dist.SoftTitlePicture, dist.ImgSoftTitleClassName);
    if (const QString comp = option(args, u"--company-title"_s); !comp.isEmpty())
        loadPicture(comp, dist.CompanyTitlePicture, dist.ImgCompTitleClassName);
    QString error;
    if (!dist.Save(to, &error))
        throw Failure{error};
}

QString pictureLine(const QString &name, const TDistributionPicture &picture)
{
    const QString format = TDistributionPicture::classNameOf(picture.format);
    QString line = u"%1=%2"_s.arg(name).arg(picture.data.size());
    if (!picture.isEmpty())
        line += u' ' + format;
    return line;
}

void readDescriptor(const QString &fileName, QTextStream &out)
{
    TSoftDistribution dist;
    if (!dist.Load(fileName))
        throw Failure{dist.errorString()};
    out << u"["_s << Section << u"]\n"_s;
    for (const TPropInfo &p : dist.properties().wireOrder()) {
        const QString value = p.valueClass() == PropValueClass::Text
                                  ? p.getText(dist)
                                  : QString::number(p.getOrd(dist));
        out << p.nameText() << u'=' << value << u'\n';
    }
    out << pictureLine(u"SoftTitlePicture"_s, dist.SoftTitlePicture) << u'\n';
    out << pictureLine(u"CompanyTitlePicture"_s, dist.CompanyTitlePicture) << u'\n';
}

} // namespace

int runDistCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const QString verb = args.value(0);
        if (verb == u"write"_s)
            writeDescriptor(args.mid(1));
        else if (verb == u"read"_s && args.size() == 2)
            readDescriptor(args.at(1), out);
        else
            throw Failure{u"usage: qvxcli dist write --from FILE.ini --out FILE.dst "
                          "[--soft-title PICTURE] [--company-title PICTURE] | "
                          "qvxcli dist read FILE.dst"_s};
    } catch (const Failure &failure) {
        err << u"qvxcli: "_s << failure.text << u'\n';
        return 2;
    }
    return 0;
}
