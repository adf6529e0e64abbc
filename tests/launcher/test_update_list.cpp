// The update list format, the paths its items lead to, and the publisher's list.
#include "LauncherFixture.h"
#include "launcher/UUpdateItems.h"
#include "launcher/UpdateListBuilder.h"
#include "launcher/UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace launcher_test;

namespace {

QByteArray text(const char *s)
{
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(qint32(strlen(s)), out.data());
    return out + s;
}

QByteArray integer(qint32 v)
{
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(v, out.data());
    return out;
}

TUpdateItem item(const QString &desPath, const QString &fileName,
                 const QString &sourcePath = u"files"_s)
{
    TUpdateItem i;
    i.DesPath = desPath;
    i.FileName = fileName;
    i.SourcePath = sourcePath;
    return i;
}

} // namespace

TEST(UpdateList, ItemsAreWrittenInNameOrderBackToBack)
{
    TUpdateItems items;
    TUpdateItem *a = items.Add();
    a->FileName = u"qvxpro"_s;
    a->SourcePath = u"/files"_s;
    a->DesPath = u"bin"_s;
    a->FileSize = 1234;
    a->CheckSum = u"ABCDEF"_s;
    a->NeedRestart = 1;
    a->Version = u"1.2"_s;
    items.Add()->FileName = u"b.txt"_s;
    const QByteArray expected = text("ABCDEF") + text("bin") + text("qvxpro") + integer(1234) +
                                integer(1) + text("/files") + text("1.2") + text("") + text("") +
                                text("b.txt") + integer(0) + integer(0) + text("") + text("");
    EXPECT_EQ(items.encoded(), expected);

    TUpdateItems back;
    EXPECT_TRUE(back.ReadList(expected));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.at(0)->DesPath, u"bin"_s);
    EXPECT_EQ(back.at(0)->FileSize, 1234);
    EXPECT_EQ(back.at(1)->FileName, u"b.txt"_s);
}

TEST(UpdateList, AnUnreadableItemIsDroppedAndEndsTheList)
{
    TUpdateItems items;
    items.Add()->FileName = u"first"_s;
    items.Add()->FileName = u"second"_s;
    const QByteArray bytes = items.encoded();
    for (qsizetype cut : {bytes.size() - 1, bytes.size() / 2 + 3}) {
        TUpdateItems back;
        EXPECT_FALSE(back.ReadList(bytes.left(cut)));
        ASSERT_EQ(back.Count(), 1);
        EXPECT_EQ(back.at(0)->FileName, u"first"_s);
    }
    TUpdateItems empty;
    EXPECT_TRUE(empty.ReadList(QByteArray()));
    EXPECT_EQ(empty.Count(), 0);
    // A length that claims more than the list holds is refused before allocating.
    TUpdateItems huge;
    EXPECT_FALSE(huge.ReadList(integer(0x7fffffff) + "abc"));
    EXPECT_EQ(huge.Count(), 0);
}

TEST(UpdatePaths, RemotePathsUseForwardSlashesFromTheLoginDirectory)
{
    const struct
    {
        QString sourcePath, fileName, remote;
    } cases[] = {
        {u"files/sub"_s, u"a.txt"_s, u"files/sub/a.txt"_s},
        {u"\\files\\sub\\"_s, u"a.txt"_s, u"files/sub/a.txt"_s},
        {u"/files//sub"_s, u"a b#1.txt"_s, u"files/sub/a b#1.txt"_s},
        {u""_s, u"a.txt"_s, u"a.txt"_s},
    };
    for (const auto &c : cases) {
        QString remote;
        QString error;
        ASSERT_TRUE(ItemRemotePath(item(u""_s, c.fileName, c.sourcePath), remote, error));
        EXPECT_EQ(remote, c.remote) << c.sourcePath.toStdString();
    }
    QString remote;
    QString error;
    EXPECT_FALSE(ItemRemotePath(item(u""_s, u"a.txt"_s, u"files\r\nDELE x"_s), remote, error));
    EXPECT_FALSE(ItemRemotePath(item(u""_s, u"a\nb.txt"_s), remote, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(UpdatePaths, LocalPathsStayInsideTheProgramDirectory)
{
    QTemporaryDir outside;
    QTemporaryDir install;
    const QString dir = QDir(install.path()).canonicalPath();
    QDir(dir).mkpath(u"lang"_s);
    QFile::link(outside.path(), dir + u"/out"_s);
    QFile::link(outside.path() + u"/x.txt"_s, dir + u"/linked.txt"_s);
    QFile::link(dir + u"/lang"_s, dir + u"/inner"_s);
    const struct
    {
        QString desPath, fileName, local; // local empty: refused
    } cases[] = {
        {u""_s, u"qvxpro"_s, u"qvxpro"_s},
        {u"lang"_s, u"English.lng"_s, u"lang/English.lng"_s},
        {u"lang\\"_s, u"English.lng"_s, u"lang/English.lng"_s},
        {u"new\\deep"_s, u"a.txt"_s, u"new/deep/a.txt"_s}, // absent: fails on download
        {u"inner"_s, u"a.txt"_s, u"inner/a.txt"_s},        // a link that stays inside
        {u"./lang"_s, u"a.txt"_s, u"lang/a.txt"_s},
        {u"/etc"_s, u"passwd"_s, u""_s},
        {u"\\lang"_s, u"a.txt"_s, u""_s},
        {u"C:\\Windows"_s, u"a.txt"_s, u""_s},
        {u""_s, u"/tmp/a.txt"_s, u""_s},
        {u"..\\.."_s, u"a.txt"_s, u""_s},
        {u"lang/../.."_s, u"a.txt"_s, u""_s},
        {u""_s, u"../a.txt"_s, u""_s},
        {u"out"_s, u"a.txt"_s, u""_s},
        {u"out/deeper"_s, u"a.txt"_s, u""_s},
        {u""_s, u"linked.txt"_s, u""_s}, // dangling link that points outside
        {u"lang"_s, u""_s, u""_s},
        {u""_s, u"."_s, u""_s},
        {u"lang"_s + QChar(0) + u"x"_s, u"a.txt"_s, u""_s}, // control characters
        {u"lang\n"_s, u"a.txt"_s, u""_s},
        {u"lang"_s, u"a\u007F.txt"_s, u""_s},
    };
    for (const auto &c : cases) {
        QString local;
        QString error;
        const bool ok = ItemLocalPath(dir, item(c.desPath, c.fileName), local, error);
        const std::string name = (c.desPath + u" | "_s + c.fileName).toStdString();
        if (c.local.isEmpty()) {
            EXPECT_FALSE(ok) << name << " gave " << local.toStdString();
            EXPECT_FALSE(error.isEmpty()) << name;
        } else {
            EXPECT_TRUE(ok) << name << ": " << error.toStdString();
            EXPECT_EQ(local, dir + u'/' + c.local) << name;
        }
    }
}

TEST(UpdateList, BuiltFromADirectoryWithDigestsSizesAndRelativePaths)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"qvxpro"_s), "program");
    writeFile(dir.filePath(u"lang/English.lng"_s), "");
    writeFile(dir.filePath(u"lang/zh/Simplified.lng"_s), "abc");
    writeFile(dir.filePath(u"client.lst"_s), "the list itself");
    writeFile(dir.filePath(u"client.lst.sig"_s), "its signature");
    TUpdateItems items;
    QString error;
    ASSERT_TRUE(BuildUpdateList(dir.path(), u"/pub"_s, dir.filePath(u"client.lst"_s), items, error))
        << error.toStdString();
    ASSERT_EQ(items.Count(), 3);
    const TUpdateItem *english = items.at(0);
    EXPECT_EQ(english->FileName, u"English.lng"_s);
    EXPECT_EQ(english->DesPath, u"lang"_s);
    EXPECT_EQ(english->SourcePath, u"pub/lang"_s);
    EXPECT_EQ(english->CheckSum, u"d41d8cd98f00b204e9800998ecf8427e"_s);
    const TUpdateItem *simplified = items.at(1);
    EXPECT_EQ(simplified->DesPath, u"lang/zh"_s);
    EXPECT_EQ(simplified->FileSize, 3);
    EXPECT_EQ(simplified->CheckSum, u"900150983cd24fb0d6963f7d28e17f72"_s);
    const TUpdateItem *program = items.at(2);
    EXPECT_EQ(program->DesPath, u""_s);
    EXPECT_EQ(program->SourcePath, u"pub"_s);
    EXPECT_EQ(program->FileSize, 7);

    TUpdateItems none;
    EXPECT_FALSE(BuildUpdateList(dir.filePath(u"absent"_s), QString(), QString(), none, error));
}
