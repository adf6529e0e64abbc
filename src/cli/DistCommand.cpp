#include "cli/DistCommand.h"

#include "foundation/IniFile.h"
#include "launcher/LauncherSettings.h"
#include "launcher/USoftDistribution.h"
#include "launcher/UUpdateItems.h"
#include "launcher/UpdateListBuilder.h"
#include "launcher/UpdateManifest.h"
#include "launcher/UpdateSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

// The base64 key of a KEY.pub file that dist keygen wrote.
QString readPublicKey(const QString &fileName);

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
    // The descriptor's format has no room for the key: it goes to the launcher's
    // settings beside it.
    const QString pub = option(args, u"--public-key"_s);
    const QString key = pub.isEmpty() ? QString() : readPublicKey(pub);
    QString error;
    if (!dist.Save(to, &error))
        throw Failure{error};
    if (!key.isEmpty()) {
        const QString ini = QFileInfo(to).absolutePath() + u'/' + LauncherSettings::FileName;
        LauncherSettings settings = LauncherSettings::Load(ini);
        settings.PublicKey = key;
        if (!settings.Save(ini, error))
            throw Failure{error};
    }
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

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{u"cannot read %1: %2"_s.arg(fileName, file.errorString())};
    return file.readAll();
}

QString readPublicKey(const QString &fileName)
{
    const QString key = QString::fromLatin1(readAll(fileName).trimmed());
    if (!IsUpdatePublicKey(key))
        throw Failure{u"%1 is not an update public key (KEY.pub of dist keygen)"_s.arg(fileName)};
    return key;
}

void writeAll(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Failure{u"cannot write %1: %2"_s.arg(fileName, file.errorString())};
}

void makeList(const QStringList &args, QTextStream &out)
{
    const QString dir = option(args, u"--dir"_s);
    const QString to = option(args, u"--out"_s);
    if (dir.isEmpty() || to.isEmpty())
        throw Failure{u"dist make-list needs --dir DIR and --out LIST"_s};
    TUpdateItems items;
    QString error;
    if (!BuildUpdateList(dir, option(args, u"--source-path"_s), to, items, error))
        throw Failure{error};
    writeAll(to, items.encoded());
    out << to << u": "_s << items.Count() << u" files\n"_s;
    // FTP carries no file modes: the signature names the files to make executable.
    QStringList programs;
    for (qsizetype i = 0; i < items.Count(); ++i) {
        const QString name = ManifestEntryName(items.at(i)->DesPath, items.at(i)->FileName);
        if (QFileInfo(dir + u'/' + name).isExecutable())
            programs << name;
    }
    if (!programs.isEmpty())
        out << u"programs (for dist sign --programs): "_s << programs.join(u',') << u'\n';
}

// The private key file is created new and private before the key goes into it.
void keygen(const QStringList &args, QTextStream &out)
{
    const QString key = option(args, u"--out"_s);
    if (key.isEmpty())
        throw Failure{u"dist keygen needs --out KEY"_s};
    UpdateKeyPair pair;
    QString error;
    if (!GenerateUpdateKey(pair, error))
        throw Failure{error};
    if (QFile::exists(key + u".pub"_s))
        throw Failure{u"%1.pub already exists"_s.arg(key)};
    QFile file(key);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(pair.privatePem) != pair.privatePem.size() || !file.flush())
        throw Failure{u"cannot create %1: %2"_s.arg(key, file.errorString())};
    writeAll(key + u".pub"_s, pair.publicKey.toLatin1() + '\n');
    out << pair.publicKey << u'\n';
}

UpdateManifest manifestFor(const QStringList &args, const QString &list, const QByteArray &bytes)
{
    UpdateManifest manifest;
    manifest.list = list.section(u'/', -1);
    bool ok = false;
    manifest.sequence = option(args, u"--sequence"_s).toLongLong(&ok);
    if (!ok || manifest.sequence <= 0)
        throw Failure{u"--sequence must be a whole number above 0, higher than the last one"_s};
    manifest.expires = ParseExpiry(option(args, u"--expires"_s));
    if (!manifest.expires.isValid() || manifest.expires <= QDateTime::currentDateTimeUtc())
        throw Failure{u"--expires must be a future date, YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ"_s};
    manifest.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    TUpdateItems items;
    items.ReadList(bytes);
    QStringList listed;
    for (qsizetype i = 0; i < items.Count(); ++i)
        listed << ManifestEntryName(items.at(i)->DesPath, items.at(i)->FileName);
    for (const QString &program : option(args, u"--programs"_s).split(u',', Qt::SkipEmptyParts)) {
        const QString name = ManifestEntryName(QString(), program.trimmed());
        if (!listed.contains(name))
            throw Failure{u"--programs names %1, which the list does not hold"_s.arg(name)};
        manifest.programs << name;
    }
    return manifest;
}

void sign(const QStringList &args)
{
    const QString key = option(args, u"--key"_s);
    const QString list = option(args, u"--list"_s);
    if (key.isEmpty() || list.isEmpty())
        throw Failure{u"dist sign needs --key KEY, --list LIST, --sequence N and --expires DATE"_s};
    const QByteArray bytes = readAll(list);
    const UpdateManifest manifest = manifestFor(args, list, bytes);
    QByteArray signature;
    QString error;
    if (!SignUpdateManifest(readAll(key), manifest, signature, error))
        throw Failure{u"%1: %2"_s.arg(key, error)};
    writeAll(list + u".sig"_s, signature);
}

// Writes the launcher's settings; the password comes from the first line of the
// standard input, never from the command line where other users could see it.
void launcherSettings(const QStringList &args)
{
    const QString to = option(args, u"--out"_s);
    if (to.isEmpty())
        throw Failure{u"dist launcher-settings needs --out qvxtum.ini"_s};
    LauncherSettings settings = LauncherSettings::Load(to);
    if (const QString user = option(args, u"--user"_s); !user.isEmpty())
        settings.User = user;
    if (const QString pub = option(args, u"--public-key"_s); !pub.isEmpty())
        settings.PublicKey = readPublicKey(pub);
    if (args.contains(u"--password-stdin"_s)) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw Failure{u"cannot read the standard input"_s};
        settings.Password = QString::fromUtf8(in.readLine()).remove(u'\n').remove(u'\r');
    }
    QString error;
    if (!settings.Save(to, error))
        throw Failure{error};
}

} // namespace

namespace {

struct Verb
{
    const char16_t *name;
    void (*run)(const QStringList &args, QTextStream &out);
    QStringList options; // each takes a value, except --password-stdin
    const char16_t *synopsis;
};

const Verb Verbs[] = {
    {u"write",
     [](const QStringList &a, QTextStream &) { writeDescriptor(a); },
     {u"--from"_s, u"--out"_s, u"--soft-title"_s, u"--company-title"_s, u"--public-key"_s},
     u"--from FILE.ini --out Distribution.dst [--soft-title PICTURE] [--company-title PICTURE] "
     "[--public-key KEY.pub]"},
    {u"read",
     [](const QStringList &a, QTextStream &out) {
         if (a.size() != 1)
             throw Failure{u"usage: qvxcli dist read Distribution.dst"_s};
         readDescriptor(a.at(0), out);
     },
     {},
     u"Distribution.dst"},
    {u"make-list",
     makeList,
     {u"--dir"_s, u"--source-path"_s, u"--out"_s},
     u"--dir DIR --source-path PATH --out LIST"},
    {u"keygen", keygen, {u"--out"_s}, u"--out KEY"},
    {u"sign",
     [](const QStringList &a, QTextStream &) { sign(a); },
     {u"--key"_s, u"--list"_s, u"--sequence"_s, u"--expires"_s, u"--programs"_s},
     u"--key KEY --list LIST --sequence N --expires DATE [--programs NAME,...]"},
    {u"launcher-settings",
     [](const QStringList &a, QTextStream &) { launcherSettings(a); },
     {u"--out"_s, u"--user"_s, u"--public-key"_s, u"--password-stdin"_s},
     u"--out qvxtum.ini [--user U] [--public-key KEY.pub] [--password-stdin]"},
};

QString usage()
{
    QString text;
    for (const Verb &v : Verbs)
        text += u"usage: qvxcli dist %1 %2\n"_s.arg(QStringView(v.name), QStringView(v.synopsis));
    return text;
}

// "--name=value" as two words; an option the verb does not know is refused.
QStringList checkedArgs(const Verb &verb, const QStringList &args)
{
    QStringList out;
    for (const QString &arg : args) {
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = arg.startsWith(u"--"_s) && equals > 0 ? arg.left(equals) : arg;
        if (name.startsWith(u"--"_s) && !verb.options.contains(name))
            throw Failure{u"unknown option %1"_s.arg(name)};
        out << name;
        if (name != arg)
            out << arg.mid(equals + 1);
    }
    return out;
}

} // namespace

int runDistCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        out << usage();
        return 0;
    }
    try {
        const QString name = args.value(0);
        const auto verb = std::find_if(std::begin(Verbs), std::end(Verbs),
                                       [&](const Verb &v) { return name == QStringView(v.name); });
        if (verb == std::end(Verbs))
            throw Failure{u"unknown command dist %1 (qvxcli dist --help)"_s.arg(name)};
        verb->run(checkedArgs(*verb, args.mid(1)), out);
    } catch (const Failure &failure) {
        err << u"qvxcli: "_s << failure.text << u'\n';
        return 2;
    }
    return 0;
}
