#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The signature file of an update list ("<list>.sig"): a few "name: value" lines
// that are signed together, then the signature of those lines:
//
//   quorvix-update-list 1
//   list: client.lst            the list's file name, so one list cannot pose as another
//   sequence: 12                grows with every publication; the launcher refuses a lower one
//   expires: 2027-03-01T00:00:00Z
//   sha256: <64 hexadecimal digits of the list>
//   program: qvxtum.new         zero or more: the entries that may be made executable
//   signature: <base64 of the Ed25519 signature of every line above>
struct UpdateManifest
{
    static constexpr qsizetype MaxSize = 64 * 1024;

    QString list;
    qint64 sequence = 0;
    QDateTime expires;    // UTC
    QByteArray sha256;    // raw 32 bytes
    QStringList programs; // DesPath/FileName, "/" separated, as the list names them

    // The signed lines, each ending in "\n".
    QByteArray signedPart() const;
};

// The signature file of list under privatePem; false with the reason.
bool SignUpdateManifest(const QByteArray &privatePem, const UpdateManifest &manifest,
                        QByteArray &file, QString &error);
// True only when file is well formed, its signature verifies under publicKey and
// its sha256 is that of list; manifest then holds what was signed. Otherwise false
// with the reason.
bool VerifyUpdateManifest(const QString &publicKey, const QByteArray &file, const QByteArray &list,
                          UpdateManifest &manifest, QString &error);
// "2027-03-01" (midnight UTC) or "2027-03-01T12:00:00Z"; invalid otherwise.
QDateTime ParseExpiry(const QString &text);
// The name a list entry goes by in the manifest's "program" lines.
QString ManifestEntryName(const QString &desPath, const QString &fileName);
