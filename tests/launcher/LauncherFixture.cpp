#include "LauncherFixture.h"

#include "WaitFor.h"
#include "launcher/USoftDistribution.h"
#include "launcher/UUpdateItems.h"
#include "launcher/UpdateManifest.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace launcher_test {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

void writeStandIn(const QString &dir, const QString &name)
{
    const QString path = dir + u'/' + name;
    writeFile(path,
              "#!/bin/sh\n"
              "printf '%s\\n' \"$(basename \"$0\")\" \"$@\" > \"$(dirname \"$0\")/started.part\"\n"
              "mv \"$(dirname \"$0\")/started.part\" \"$(dirname \"$0\")/started.txt\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList startedWith(const QString &dir, int waitMs)
{
    const QString path = dir + u"/started.txt"_s;
    WaitFor([&path] { return QFile::exists(path); }, waitMs);
    return QString::fromUtf8(readFile(path)).split(u'\n', Qt::SkipEmptyParts);
}

void writeDescriptor(const QString &dir, int port, const QString &listDir)
{
    TSoftDistribution dist;
    dist.SoftName = u"Quorvix 贵金属交易终端"_s;
    dist.CompanyName = u"Quorvix 演示经纪有限公司"_s;
    dist.UpdateHost = u"127.0.0.1"_s;
    dist.UpdatePort = port;
    dist.AdminUpdateFile = listDir + u"/admin.lst"_s;
    dist.ClientUpdateFile = listDir + u"/client.lst"_s;
    dist.ManageUpdateFile = listDir + u"/manager.lst"_s;
    dist.Save(dir + u"/Distribution.dst"_s);
}

void addItem(TUpdateItems &items, const QString &sourcePath, const QString &desPath,
             const QString &fileName, const QString &checkSum)
{
    TUpdateItem *item = items.Add();
    item->SourcePath = sourcePath;
    item->DesPath = desPath;
    item->FileName = fileName;
    item->CheckSum = checkSum;
}

QString fixtureKeyFile()
{
    return QStringLiteral(QVX_SOURCE_DIR) + u"/tests/launcher/fixtures/quorvix-update-test.key"_s;
}

QString fixturePublicKey()
{
    return QString::fromLatin1(readFile(fixtureKeyFile() + u".pub"_s).trimmed());
}

QByteArray signatureFor(const QByteArray &privatePem, const QString &listName,
                        const QByteArray &list, qint64 sequence, const QDateTime &expires,
                        const QStringList &programs)
{
    UpdateManifest manifest;
    manifest.list = listName;
    manifest.sequence = sequence;
    manifest.expires = expires;
    manifest.sha256 = QCryptographicHash::hash(list, QCryptographicHash::Sha256);
    manifest.programs = programs;
    QByteArray file;
    QString error;
    return SignUpdateManifest(privatePem, manifest, file, error) ? file : QByteArray();
}

bool signList(const QString &listFile, qint64 sequence, const QDateTime &expires,
              const QStringList &programs)
{
    const QByteArray file = signatureFor(readFile(fixtureKeyFile()), listFile.section(u'/', -1),
                                         readFile(listFile), sequence, expires, programs);
    if (file.isEmpty())
        return false;
    writeFile(listFile + u".sig"_s, file);
    return true;
}

} // namespace launcher_test
