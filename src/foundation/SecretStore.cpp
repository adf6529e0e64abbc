#include "foundation/SecretStore.h"

#include "foundation/USysDebugLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace {

constexpr auto Prefix = "qvxenc1:";
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray createKey(const QString &fileName)
{
    QByteArray key(KeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        return {};
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    // Restrict the file before the key is written into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(key) != KeySize) {
        DebugLog(u"Cannot create the settings key file"_s);
        return {};
    }
    return key;
}

// The user's key, created on first use; empty when it cannot be had.
QByteArray userKey(bool create)
{
    const QString fileName = secretKeyFileName();
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.read(KeySize + 1);
        return key.size() == KeySize ? key : QByteArray();
    }
    return create ? createKey(fileName) : QByteArray();
}

} // namespace

QString secretKeyFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/Quorvix/settings.key"_s;
}

bool isProtectedSecret(const QString &stored)
{
    return stored.startsWith(QLatin1StringView(Prefix));
}

QString protectSecret(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    const QByteArray key = userKey(true);
    if (key.isEmpty())
        return QString();
    const QByteArray text = plain.toUtf8();
    QByteArray out(NonceSize + text.size() + TagSize, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    int finalLen = 0;
    if (!ctx || RAND_bytes(nonce, NonceSize) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char *>(key.constData()), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nonce + NonceSize, &len,
                          reinterpret_cast<const unsigned char *>(text.constData()),
                          int(text.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), nonce + NonceSize + len, &finalLen) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize,
                            nonce + NonceSize + text.size()) != 1)
        return QString();
    return QLatin1StringView(Prefix) + QString::fromLatin1(out.toBase64());
}

QString unprotectSecret(const QString &stored)
{
    if (!isProtectedSecret(stored))
        return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(qsizetype(strlen(Prefix))).toLatin1());
    const QByteArray key = userKey(false);
    if (raw.size() < NonceSize + TagSize || key.isEmpty())
        return QString();
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    const int textSize = int(raw.size()) - NonceSize - TagSize;
    QByteArray text(textSize, Qt::Uninitialized);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    int finalLen = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char *>(key.constData()), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(text.data()), &len,
                          nonce + NonceSize, textSize) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize,
                            const_cast<unsigned char *>(nonce + NonceSize + textSize)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(text.data()) + len,
                            &finalLen) != 1)
        return QString();
    return QString::fromUtf8(text);
}
