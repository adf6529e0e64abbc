#include "launcher/UpdateSignature.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace Qt::StringLiterals;

namespace {

constexpr size_t KeySize = 32;
constexpr size_t SignatureSize = 64;

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// Strict base64: anything else than the alphabet and padding is refused.
bool decodeBase64(QByteArrayView text, QByteArray &out)
{
    auto result = QByteArray::fromBase64Encoding(text.trimmed().toByteArray(),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    out = *result;
    return true;
}

PKey readPrivateKey(const QByteArray &pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    PKey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr,
             EVP_PKEY_free);
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

bool rawPublicKey(EVP_PKEY *key, QString &publicKey)
{
    QByteArray raw(KeySize, Qt::Uninitialized);
    size_t size = KeySize;
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(raw.data()), &size) !=
            1 ||
        size != KeySize)
        return false;
    publicKey = QString::fromLatin1(raw.toBase64());
    return true;
}

} // namespace

bool GenerateUpdateKey(UpdateKeyPair &pair, QString &error)
{
    PKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!key || !bio ||
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1 ||
        !rawPublicKey(key.get(), pair.publicKey)) {
        error = u"cannot generate an Ed25519 key"_s;
        return false;
    }
    char *pem = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &pem);
    pair.privatePem = QByteArray(pem, qsizetype(size));
    return true;
}

bool PublicKeyOf(const QByteArray &privatePem, QString &publicKey, QString &error)
{
    const PKey key = readPrivateKey(privatePem);
    if (!key || !rawPublicKey(key.get(), publicKey)) {
        error = u"not an Ed25519 private key in PEM form"_s;
        return false;
    }
    return true;
}

bool IsUpdatePublicKey(const QString &publicKey)
{
    QByteArray raw;
    return decodeBase64(publicKey.toLatin1(), raw) && size_t(raw.size()) == KeySize;
}

bool SignUpdateList(const QByteArray &privatePem, const QByteArray &data, QByteArray &signature,
                    QString &error)
{
    const PKey key = readPrivateKey(privatePem);
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray raw(SignatureSize, Qt::Uninitialized);
    size_t size = SignatureSize;
    if (!key) {
        error = u"not an Ed25519 private key in PEM form"_s;
        return false;
    }
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(raw.data()), &size, bytes(data),
                       size_t(data.size())) != 1 ||
        size != SignatureSize) {
        error = u"signing failed"_s;
        return false;
    }
    signature = raw.toBase64() + '\n';
    return true;
}

bool VerifyUpdateList(const QString &publicKey, const QByteArray &data, const QByteArray &signature,
                      QString &error)
{
    QByteArray rawKey;
    QByteArray rawSignature;
    if (!IsUpdatePublicKey(publicKey)) {
        error = u"the update public key is not base64 of 32 bytes"_s;
        return false;
    }
    decodeBase64(publicKey.toLatin1(), rawKey);
    if (!decodeBase64(signature, rawSignature) || size_t(rawSignature.size()) != SignatureSize) {
        error = u"the signature file is not base64 of 64 bytes"_s;
        return false;
    }
    PKey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(rawKey), KeySize),
             EVP_PKEY_free);
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !ctx ||
        EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestVerify(ctx.get(), bytes(rawSignature), SignatureSize, bytes(data),
                         size_t(data.size())) != 1) {
        error = u"the signature does not verify"_s;
        return false;
    }
    return true;
}
