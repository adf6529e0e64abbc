#include "foundation/IniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/TextCodec.h"
#include "foundation/UClientConfig.h"
#include "foundation/USerializer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(toCp936(text));
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? fromCp936(file.readAll()) : QString();
}

} // namespace

TEST(IniFile, ReadsSectionsKeysAndValuesWithoutCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    writeFile(path, u"; comment\r\n[Main]\r\nName = 黄金 \r\nCount=12\r\nBad=x1\r\n"
                    "Flag=1\r\n[Other]\r\nName=\"quoted\"\r\n"_s);
    const IniFile ini(path);
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString(u"main"_s, u"NAME"_s), u"黄金"_s);
    EXPECT_EQ(ini.readInteger(u"Main"_s, u"Count"_s, 0), 12);
    EXPECT_EQ(ini.readInteger(u"Main"_s, u"Bad"_s, 7), 7);
    EXPECT_EQ(ini.readInteger(u"Main"_s, u"Missing"_s, 3), 3);
    EXPECT_TRUE(ini.readBool(u"Main"_s, u"Flag"_s, false));
    EXPECT_EQ(ini.readString(u"Other"_s, u"Name"_s), u"quoted"_s);
    EXPECT_EQ(ini.sectionKeys(u"Main"_s),
              (QStringList{u"Name"_s, u"Count"_s, u"Bad"_s, u"Flag"_s}));
    EXPECT_FALSE(IniFile(dir.filePath(u"none.ini"_s)).exists());
}

TEST(IniFile, ManyKeysFirstOfTwinsWinsAndWritesKeepTheIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.ini"_s);
    QString text = u"[Big]\r\n"_s;
    for (int i = 0; i < 20000; ++i)
        text += u"Key%1=%1\r\n"_s.arg(i);
    text += u"KEY7=twin\r\n[Tail]\r\nA=1\r\n"_s;
    writeFile(path, text);
    IniFile ini(path);
    EXPECT_EQ(ini.sectionKeys(u"big"_s).size(), 20000);
    EXPECT_EQ(ini.readInteger(u"BIG"_s, u"key19999"_s, -1), 19999);
    EXPECT_EQ(ini.readString(u"Big"_s, u"Key7"_s), u"7"_s);

    ini.writeString(u"big"_s, u"KEY7"_s, u"seven"_s);
    ini.eraseSection(u"BIG"_s);
    ini.writeString(u"tail"_s, u"b"_s, u"2"_s);
    ini.writeString(u"New"_s, u"x"_s, u"3"_s);
    EXPECT_FALSE(ini.hasKey(u"Big"_s, u"Key7"_s));
    EXPECT_EQ(ini.readString(u"TAIL"_s, u"a"_s), u"1"_s);
    EXPECT_EQ(ini.readString(u"Tail"_s, u"B"_s), u"2"_s);
    EXPECT_EQ(ini.readString(u"new"_s, u"X"_s), u"3"_s);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), u"[Tail]\r\nA=1\r\nb=2\r\n\r\n[New]\r\nx=3\r\n\r\n"_s);
}

TEST(IniFile, EveryWrittenTextReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString texts[] = {
        u"plain 简体"_s,         u"a\nb"_s,
        u"x\r\n[Evil]\r\nk=v"_s, QString::fromUtf16(u"nul\0end", 7),
        u"€ and 😀 and 한"_s,     u"  spaced  "_s,
        u"\"quoted\""_s,         u"back\\slash\\n"_s,
        u"; not a comment"_s,    u""_s,
    };
    for (const auto encoding : {IniFile::Encoding::Cp936, IniFile::Encoding::Utf8}) {
        const QString path = dir.filePath(u"t%1.ini"_s.arg(int(encoding)));
        IniFile out(path, encoding);
        int n = 0;
        for (const QString &text : texts) {
            out.writeString(u"S"_s, u"k%1"_s.arg(n++), text);
            out.writeString(u"Keys"_s, text.isEmpty() ? u"e"_s : text, u"v"_s);
        }
        out.writeString(u"a=b [c]"_s, u"k"_s, u"v"_s);
        ASSERT_TRUE(out.save());
        const IniFile in(path, encoding);
        n = 0;
        for (const QString &text : texts)
            EXPECT_EQ(in.readString(u"S"_s, u"k%1"_s.arg(n++)), text) << text.toStdString();
        EXPECT_EQ(in.sectionKeys(u"S"_s).size(), std::size(texts));
        QStringList keys;
        for (const QString &text : texts)
            keys << (text.isEmpty() ? u"e"_s : text);
        EXPECT_EQ(in.sectionKeys(u"Keys"_s), keys);
        EXPECT_EQ(in.readString(u"a=b [c]"_s, u"k"_s), u"v"_s);
    }
    // What the plain form holds stays plain code page 936, as other programs read it.
    const QString plain = dir.filePath(u"plain.ini"_s);
    IniFile simple(plain);
    simple.writeString(u"userConfig"_s, u"lastuser"_s, u"用户8001"_s);
    ASSERT_TRUE(simple.save());
    EXPECT_EQ(readFile(plain), u"[userConfig]\r\nlastuser=用户8001\r\n\r\n"_s);
}

TEST(ClientConfig, ALineBreakInAValueAddsNoKeysOrSections)
{
    QTemporaryDir dir;
    TClientConfig config;
    config.LastUser = u"8001"_s;
    config.ProxyHost = u"proxy.local\r\n[userlisg]\r\nintruder=intruder"_s;
    config.ProxyUser = u"用户€"_s;
    ASSERT_TRUE(config.Save(dir.path()));
    TClientConfig back;
    back.Load(false, dir.path());
    EXPECT_EQ(back.ProxyHost, config.ProxyHost);
    EXPECT_EQ(back.ProxyUser, u"用户€"_s);
    EXPECT_EQ(back.UserList, QStringList{u"8001"_s});
}

TEST(ClientConfig, DefaultsWithoutFiles)
{
    QTemporaryDir dir;
    TClientConfig config;
    config.Load(false, dir.path());
    EXPECT_EQ(config.QVX_Host, u"127.0.0.1"_s);
    EXPECT_EQ(config.Trade_Port, 4791);
    EXPECT_EQ(config.Tick_Port, 4792);
    EXPECT_EQ(config.TickCenter_Port, 4793);
    EXPECT_EQ(config.Tick_Interval, 500);
    EXPECT_EQ(config.TickCenter_Host, u"127.0.0.1"_s);
    EXPECT_EQ(config.ProxyIs, 0);
    EXPECT_EQ(config.ProxyPort, 1080);
    EXPECT_EQ(config.LanguageName, u"Simplified"_s);
}

TEST(ClientConfig, DebugModeReadsCntConfigAndUserCfgWinsForTheProxy)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"CntConfig.ini"_s),
              u"[SvrConfig]\r\nQVX_Host=10.1.1.1\r\nTrade_Port=9001\r\nTick_Port=0\r\n"
              "ProxyIs=3\r\nProxyHost=cnt-proxy\r\nTickCenter_Host=data.example\r\n"_s);
    writeFile(dir.filePath(u"user.cfg"_s),
              u"[NetSetting]\r\nFirewallTypes=1\r\nFirewallHost=user-proxy\r\n"_s);

    TClientConfig plain;
    plain.Load(false, dir.path()); // no debug switch: CntConfig.ini is not read
    EXPECT_EQ(plain.QVX_Host, u"127.0.0.1"_s);
    EXPECT_EQ(plain.Trade_Port, 4791);

    TClientConfig debug;
    debug.Load(true, dir.path());
    EXPECT_EQ(debug.QVX_Host, u"10.1.1.1"_s);
    EXPECT_EQ(debug.Trade_Port, 9001);
    EXPECT_EQ(debug.Tick_Port, 4792); // 0 in the file is defaulted
    EXPECT_EQ(debug.TickCenter_Host, u"data.example"_s);
    EXPECT_EQ(debug.ProxyIs, 1);
    EXPECT_EQ(debug.ProxyHost, u"user-proxy"_s);
    EXPECT_EQ(debug.ProxyPort, 1080);
}

TEST(ClientConfig, IniSerializerSetsMissingKeysToZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"CntConfig.ini"_s);
    writeFile(path, u"[SvrConfig]\r\nQVX_Host=h\r\n"_s);
    TClientConfig config;
    config.ProxyPort = 99;
    ASSERT_TRUE(TIniSerializer::ReadObject(path, config, u"SvrConfig"_s));
    EXPECT_EQ(config.QVX_Host, u"h"_s);
    EXPECT_EQ(config.ProxyPort, 0);
    EXPECT_EQ(config.Trade_Port, 0);
}

TEST(ClientConfig, SaveKeepsOneLinePerUserAndProtectsThePassword)
{
    QTemporaryDir dir;
    TClientConfig config;
    config.Load(false, dir.path());
    config.LastUser = u"trader01"_s;
    config.LanguageName = u"简体中文"_s;
    config.ProxyIs = 3;
    config.ProxyUser = u"px"_s;
    config.ProxyPassword = u"pa$$w0rd"_s;
    ASSERT_TRUE(config.Save(dir.path()));
    ASSERT_TRUE(config.Save(dir.path()));
    config.LastUser.clear();
    ASSERT_TRUE(config.Save(dir.path()));

    const QString text = readFile(dir.filePath(u"user.cfg"_s));
    EXPECT_EQ(text.count(u"trader01=trader01"_s), 1);
    EXPECT_FALSE(text.contains(u"pa$$w0rd"_s));
    EXPECT_TRUE(text.contains(u"FirewallPassword=qvxenc1:"_s));

    TClientConfig back;
    back.Load(false, dir.path());
    EXPECT_EQ(back.UserList, QStringList{u"trader01"_s});
    EXPECT_EQ(back.LanguageName, u"简体中文"_s);
    EXPECT_EQ(back.ProxyIs, 3);
    EXPECT_EQ(back.ProxyPassword, u"pa$$w0rd"_s);
}

TEST(ClientConfig, PlainPasswordInAnExistingFileIsRead)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"user.cfg"_s), u"[NetSetting]\r\nFirewallPassword=plain\r\n"_s);
    TClientConfig config;
    config.Load(false, dir.path());
    EXPECT_EQ(config.ProxyPassword, u"plain"_s);
}

TEST(ClientConfig, SaveToReadOnlyFolderFails)
{
    TClientConfig config;
    EXPECT_FALSE(config.Save(u"/proc"_s));
    EXPECT_FALSE(config.errorString().isEmpty());
}

TEST(SecretStore, ProtectedValuesRoundTripAndTamperingFails)
{
    const QString stored = protectSecret(u"s3cret 密码"_s);
    EXPECT_TRUE(isProtectedSecret(stored));
    EXPECT_NE(stored, protectSecret(u"s3cret 密码"_s)); // fresh nonce each time
    EXPECT_EQ(unprotectSecret(stored), u"s3cret 密码"_s);
    QString tampered = stored;
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_EQ(unprotectSecret(tampered), QString());
    EXPECT_EQ(protectSecret(QString()), QString());
    const QFileInfo key(secretKeyFileName());
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}
