#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update lists. The private key is a PEM file; the public
// key travels as base64 of its 32 raw bytes (the launcher's PublicKey setting);
// a signature file holds base64 of the 64-byte signature on one line.

struct UpdateKeyPair
{
    QByteArray privatePem;
    QString publicKey; // base64 of the raw key
};

// A fresh key pair; false with the reason when the crypto library refuses.
bool GenerateUpdateKey(UpdateKeyPair &pair, QString &error);
// The base64 public key that belongs to a PEM private key.
bool PublicKeyOf(const QByteArray &privatePem, QString &publicKey, QString &error);
// True when publicKey is base64 of 32 bytes, the form of the PublicKey setting.
bool IsUpdatePublicKey(const QString &publicKey);
// The signature file's content for data.
bool SignUpdateList(const QByteArray &privatePem, const QByteArray &data, QByteArray &signature,
                    QString &error);
// True only when publicKey is a well-formed key and signature a well-formed
// signature file that verifies data; otherwise false with the reason.
bool VerifyUpdateList(const QString &publicKey, const QByteArray &data, const QByteArray &signature,
                      QString &error);
