// Which update lists the launcher takes: signature, list name, expiry, sequence.
#include "LauncherFixture.h"
#include "foundation/IniFile.h"
#include "launcher/LauncherSettings.h"
#include "launcher/UpdateManifest.h"
#include "launcher/UpdateSignature.h"
#include "launcher/UpdateState.h"
#include "launcher/UpdateTrust.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace launcher_test;

namespace {

const QDateTime Now = QDateTime(QDate(2027, 1, 2), QTime(1, 0), Qt::UTC);
const QByteArray List = "\x06\x00\x00\x00"
                        "abcdef";

QByteArray signatureFile(const QByteArray &privatePem, const QString &name, qint64 sequence,
                         const QDateTime &expires, const QByteArray &list = List,
                         const QStringList &programs = {})
{
    const QByteArray file = signatureFor(privatePem, name, list, sequence, expires, programs);
    EXPECT_FALSE(file.isEmpty());
    return file;
}

} // namespace

TEST(UpdateTrust, OnlyAFreshSignedListOfThisNameIsTakenUnlessUnsignedIsAllowed)
{
    const QByteArray key = readFile(fixtureKeyFile());
    UpdateKeyPair other;
    QString error;
    ASSERT_TRUE(GenerateUpdateKey(other, error));
    const QDateTime later = Now.addDays(1);
    const QByteArray good = signatureFile(key, u"client.lst"_s, 7, later);
    QByteArray oldForm;
    ASSERT_TRUE(SignUpdateList(key, List, oldForm, error));
    QByteArray tampered = good;
    tampered.replace("sequence: 7", "sequence: 9");

    LauncherSettings keyed;
    keyed.PublicKey = fixturePublicKey();
    LauncherSettings keyedAllowing = keyed;
    keyedAllowing.AllowUnsignedUpdates = true;
    LauncherSettings bare;
    LauncherSettings bareAllowing;
    bareAllowing.AllowUnsignedUpdates = true;
    const struct
    {
        const char *name;
        const LauncherSettings &settings;
        std::optional<QByteArray> signature;
        qint64 applied;
        bool accepted, isSigned;
        const char *reason;
    } cases[] = {
        {"valid", keyed, good, 0, true, true, ""},
        {"same sequence again", keyed, good, 7, true, true, ""},
        {"older than applied", keyed, good, 8, false, false, "older than 8"},
        {"unsigned by default", keyed, std::nullopt, 0, false, false, "not signed"},
        {"no key by default", bare, good, 0, false, false, "no update public key"},
        {"unsigned allowed", keyedAllowing, std::nullopt, 0, true, false, "AllowUnsignedUpdates=1"},
        {"no key, allowed", bareAllowing, good, 0, true, false, "AllowUnsignedUpdates=1"},
        {"bad signature even when allowed", keyedAllowing,
         signatureFile(other.privatePem, u"client.lst"_s, 7, later), 0, false, false,
         "does not verify"},
        {"signed lines changed", keyed, tampered, 0, false, false, "does not verify"},
        {"another list's signature", keyed, signatureFile(key, u"admin.lst"_s, 7, later), 0, false,
         false, "for admin.lst"},
        {"expired", keyed, signatureFile(key, u"client.lst"_s, 7, Now), 0, false, false,
         "expired on 2027-01-02T01:00:00Z"},
        {"other list bytes", keyed, signatureFile(key, u"client.lst"_s, 7, later, List + 'x'), 0,
         false, false, "differs from the one that was signed"},
        {"old form without sequence", keyed, oldForm, 0, false, false, "no signature line"},
        {"garbage", keyed, QByteArray("signature: \n\nsignature: x"), 0, false, false, ""},
    };
    for (const auto &c : cases) {
        const UpdateTrust t =
            JudgeUpdateList(c.settings, u"client.lst"_s, List, c.signature, c.applied, Now);
        EXPECT_EQ(t.accepted, c.accepted) << c.name << ": " << t.reason.toStdString();
        EXPECT_EQ(t.isSigned, c.isSigned) << c.name;
        EXPECT_TRUE(t.reason.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << t.reason.toStdString();
        if (c.isSigned) {
            EXPECT_EQ(t.manifest.sequence, 7);
        }
    }
}

TEST(UpdateTrust, TheSignedManifestCarriesProgramsAndRefusesLineBreaks)
{
    const QByteArray key = readFile(fixtureKeyFile());
    const QByteArray file = signatureFile(key, u"client.lst"_s, 3, Now.addDays(2), List,
                                          {u"qvxtum.new"_s, u"bin/tool"_s});
    UpdateManifest m;
    QString error;
    ASSERT_TRUE(VerifyUpdateManifest(fixturePublicKey(), file, List, m, error))
        << error.toStdString();
    EXPECT_EQ(m.list, u"client.lst"_s);
    EXPECT_EQ(m.programs, QStringList({u"qvxtum.new"_s, u"bin/tool"_s}));
    EXPECT_EQ(m.expires, Now.addDays(2));

    m.programs = {u"a\nsequence: 99"_s};
    QByteArray out;
    EXPECT_FALSE(SignUpdateManifest(key, m, out, error));
    m.programs.clear();
    m.sequence = 0;
    EXPECT_FALSE(SignUpdateManifest(key, m, out, error));

    EXPECT_EQ(ManifestEntryName(u"\\lang\\"_s, u"English.lng"_s), u"lang/English.lng"_s);
    EXPECT_EQ(ManifestEntryName(QString(), u"qvxtum.new"_s), u"qvxtum.new"_s);
    EXPECT_EQ(ParseExpiry(u"2027-03-01"_s), QDateTime(QDate(2027, 3, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(ParseExpiry(u"2027-03-01T12:30:00Z"_s),
              QDateTime(QDate(2027, 3, 1), QTime(12, 30), Qt::UTC));
    for (const QString &bad : {u"2027-13-01"_s, u"2027-03-01T12:30:00"_s, u"tomorrow"_s, u""_s})
        EXPECT_FALSE(ParseExpiry(bad).isValid()) << bad.toStdString();
}

TEST(UpdateTrust, TheAppliedSequenceOnlyGrowsPerList)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(UpdateState::AppliedSequence(dir.path(), u"client.lst"_s), 0);
    ASSERT_TRUE(UpdateState::SetAppliedSequence(dir.path(), u"client.lst"_s, 5, error));
    ASSERT_TRUE(UpdateState::SetAppliedSequence(dir.path(), u"client.lst"_s, 3, error));
    ASSERT_TRUE(UpdateState::SetAppliedSequence(dir.path(), u"admin.lst"_s, 2, error));
    EXPECT_EQ(UpdateState::AppliedSequence(dir.path(), u"client.lst"_s), 5);
    EXPECT_EQ(UpdateState::AppliedSequence(dir.path(), u"admin.lst"_s), 2);
}

TEST(UpdateTrust, TheShippedSettingsHoldTheKeyOfTheTestFixtureAndRefuseUnsigned)
{
    const LauncherSettings shipped =
        LauncherSettings::Load(QStringLiteral(QVX_SOURCE_DIR) + u"/resources/demo/qvxtum.ini"_s);
    QString derived;
    QString error;
    ASSERT_TRUE(PublicKeyOf(readFile(fixtureKeyFile()), derived, error)) << error.toStdString();
    EXPECT_EQ(shipped.PublicKey, derived);
    EXPECT_EQ(fixturePublicKey(), derived);
    EXPECT_FALSE(shipped.AllowUnsignedUpdates);
    EXPECT_EQ(LauncherSettings::Load(QStringLiteral(QVX_BIN_DIR) + u"/qvxtum.ini"_s).PublicKey,
              derived);
}
