#pragma once

#include <QString>

// Secrets kept in settings files (proxy and FTP passwords) are stored protected:
// AES-256-GCM under a per-user key kept in a file only its owner can read, in the
// form "qvxenc1:" + base64(nonce | ciphertext | tag).
QString protectSecret(const QString &plain);
// A protected value is decrypted; any other value is taken as plain text. A value
// that fails to decrypt (another user's key, tampering) gives empty text.
QString unprotectSecret(const QString &stored);
bool isProtectedSecret(const QString &stored);
// The key file under the user's configuration directory.
QString secretKeyFileName();
