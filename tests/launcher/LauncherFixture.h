#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TUpdateItems;

// Small helpers for launcher tests: files, stand-in programs, descriptors.
namespace launcher_test {

void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
QString md5Of(const QByteArray &bytes);

// A stand-in program in dir that writes its name and arguments, one a line, to
// dir/started.txt and ends.
void writeStandIn(const QString &dir, const QString &name);
// The lines the stand-in wrote, waiting up to waitMs for them; empty if none.
QStringList startedWith(const QString &dir, int waitMs);

// Distribution.dst in dir for an update server on 127.0.0.1:port whose lists lie
// under listDir as admin.lst, client.lst and manager.lst.
void writeDescriptor(const QString &dir, int port, const QString &listDir);
// Appends an item for a file that lies on the server as sourcePath/fileName.
void addItem(TUpdateItems &items, const QString &sourcePath, const QString &desPath,
             const QString &fileName, const QString &checkSum);

// The test key: its private half exists only here, the demo ships its public half.
QString fixtureKeyFile();
QString fixturePublicKey();
// The signature file of list under privatePem; empty when signing failed.
QByteArray signatureFor(const QByteArray &privatePem, const QString &listName,
                        const QByteArray &list, qint64 sequence, const QDateTime &expires,
                        const QStringList &programs = {});
// Writes listFile + ".sig" signed by the test key; false when signing failed.
bool signList(const QString &listFile, qint64 sequence,
              const QDateTime &expires = QDateTime::currentDateTimeUtc().addDays(30),
              const QStringList &programs = {});

} // namespace launcher_test
