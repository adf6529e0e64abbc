#pragma once

#include <QString>

// The launcher's own settings, "qvxtum.ini" beside it:
//   [FTP]    User (default "qvxuser"), Password (plain or in the protected form)
//   [Update] PublicKey (base64 of the Ed25519 key that signs the update lists),
//            AllowUnsignedUpdates (1 takes unsigned lists, for old update servers)
// The user name and password are never logged or shown.
struct LauncherSettings
{
    static inline const QString FileName = QStringLiteral("qvxtum.ini");
    static inline const QString DefaultUser = QStringLiteral("qvxuser");

    QString User = DefaultUser;
    QString Password;
    QString PublicKey;
    bool AllowUnsignedUpdates = false;

    // A missing file or key leaves the default; a protected password that cannot be
    // decrypted reads as empty.
    static LauncherSettings Load(const QString &fileName);
    // Writes the four keys, the password in its protected form, and keeps every
    // other line of the file. False with the reason when it cannot be written.
    bool Save(const QString &fileName, QString &error) const;
};
