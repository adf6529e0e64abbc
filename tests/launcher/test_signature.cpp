// Update list signatures and the launcher's settings file.
#include "LauncherFixture.h"
#include "launcher/LauncherSettings.h"
#include "launcher/UpdateSignature.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace launcher_test;

TEST(UpdateSignature, OnlyTheRightKeyOverTheSameBytesVerifies)
{
    UpdateKeyPair publisher;
    UpdateKeyPair other;
    QString error;
    ASSERT_TRUE(GenerateUpdateKey(publisher, error)) << error.toStdString();
    ASSERT_TRUE(GenerateUpdateKey(other, error));
    EXPECT_TRUE(publisher.privatePem.startsWith("-----BEGIN PRIVATE KEY-----"));
    EXPECT_EQ(QByteArray::fromBase64(publisher.publicKey.toLatin1()).size(), 32);
    QString derived;
    ASSERT_TRUE(PublicKeyOf(publisher.privatePem, derived, error));
    EXPECT_EQ(derived, publisher.publicKey);

    const QByteArray list("\x06\x00\x00\x00"
                          "abcdef",
                          10);
    QByteArray signature;
    ASSERT_TRUE(SignUpdateList(publisher.privatePem, list, signature, error));
    EXPECT_TRUE(signature.endsWith('\n'));
    EXPECT_TRUE(VerifyUpdateList(publisher.publicKey, list, signature, error))
        << error.toStdString();
    EXPECT_TRUE(VerifyUpdateList(u" "_s + publisher.publicKey, list, signature.trimmed(), error));

    QByteArray forged;
    ASSERT_TRUE(SignUpdateList(other.privatePem, list, forged, error));
    QByteArray flipped = QByteArray::fromBase64(signature);
    flipped[10] = char(flipped[10] ^ 1);
    const struct
    {
        QString key;
        QByteArray data, signature;
    } refused[] = {
        {publisher.publicKey, list, forged},
        {publisher.publicKey, list + 'x', signature},
        {publisher.publicKey, list, flipped.toBase64()},
        {other.publicKey, list, signature},
        {publisher.publicKey, list, QByteArray()},
        {publisher.publicKey, list, "not base64 at all!"},
        {publisher.publicKey, list, signature.left(40)},
        {QString(), list, signature},
        {u"c2hvcnQ="_s, list, signature},
        {publisher.publicKey + u"*"_s, list, signature},
    };
    for (const auto &c : refused) {
        error.clear();
        EXPECT_FALSE(VerifyUpdateList(c.key, c.data, c.signature, error)) << c.signature.data();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(SignUpdateList("not a key", list, signature, error));
}

TEST(LauncherSettingsFile, DefaultsPlainAndProtectedPasswords)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"qvxtum.ini"_s);
    const LauncherSettings none = LauncherSettings::Load(ini);
    EXPECT_EQ(none.User, u"qvxuser"_s);
    EXPECT_TRUE(none.Password.isEmpty());
    EXPECT_TRUE(none.PublicKey.isEmpty());

    writeFile(ini, "; installation settings\r\n[FTP]\r\nPassword=Plain-Word1\r\n"
                   "[Update]\r\nPublicKey= a2V5 \r\n[Other]\r\nKeep=1\r\n");
    LauncherSettings plain = LauncherSettings::Load(ini);
    EXPECT_EQ(plain.User, u"qvxuser"_s);
    EXPECT_EQ(plain.Password, u"Plain-Word1"_s);
    EXPECT_EQ(plain.PublicKey, u"a2V5"_s);

    plain.User = u"publisher"_s;
    QString error;
    ASSERT_TRUE(plain.Save(ini, error)) << error.toStdString();
    const QByteArray stored = readFile(ini);
    EXPECT_FALSE(stored.contains("Plain-Word1"));
    EXPECT_TRUE(stored.contains("Password=qvxenc1:"));
    EXPECT_TRUE(stored.contains("Keep=1"));
    const LauncherSettings back = LauncherSettings::Load(ini);
    EXPECT_EQ(back.User, u"publisher"_s);
    EXPECT_EQ(back.Password, u"Plain-Word1"_s);
    EXPECT_EQ(back.PublicKey, u"a2V5"_s);
}
