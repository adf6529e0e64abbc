// The workspace file: what is saved comes back; a damaged, foreign or newer file
// is ignored so that the default layout is used.
#include "session/Workspace.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TWorkspace sample()
{
    TWorkspace w;
    w.geometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6);
    w.windowState = "state";
    w.splitters = {{u"Splitter1"_s, "a"}, {u"Splitter2"_s, QByteArray(3, '\0')}};
    w.bottomTab = u"tblAccount"_s;
    w.tiles = true;
    w.quoteColumns = "header";
    ChartDrawing trend;
    trend.tool = 1;
    trend.colour = 0xC0C0C0;
    trend.text = u"趋势"_s;
    trend.times = {202701020900, 202701021400, 0};
    trend.prices = {2010.5f, 2032.25f, 0};
    w.pages = {{u"XAUUSD"_s, 60, {u"MA"_s, u"MACD"_s}, {400, 120}, 3, {trend}},
               {u"XAGUSD"_s, 5, {}, {}, 0, {}},
               {u"XAUUSD"_s, 1440, {u"KDJ"_s}, {300, 100, 100}, 0, {trend, trend}}};
    w.activePage = 2;
    w.sound = false;
    return w;
}

void write(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Workspace, WhatIsSavedComesBack)
{
    QTemporaryDir dir;
    const QString name = WorkspaceFileName(dir.path());
    EXPECT_FALSE(LoadWorkspace(name)); // the first start
    QString error;
    ASSERT_TRUE(SaveWorkspace(name, sample(), error)) << error.toStdString();
    const std::optional<TWorkspace> back = LoadWorkspace(name);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());
}

TEST(Workspace, AnOlderFileWithoutLaterFieldsReadsWithDefaults)
{
    QTemporaryDir dir;
    const QString name = WorkspaceFileName(dir.path());
    write(name, R"({"format":"quorvix-workspace","version":1,
                    "charts":{"pages":[{"symbol":"XAUUSD"}],"active":7}})");
    const std::optional<TWorkspace> w = LoadWorkspace(name);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->pages.size(), 1);
    EXPECT_EQ(w->pages[0].period, 30);
    EXPECT_EQ(w->activePage, 0); // clamped to the pages there are
    EXPECT_FALSE(w->tiles);
    EXPECT_TRUE(w->sound);
    EXPECT_TRUE(w->geometry.isEmpty());
}

// A file of the first version kept its pages as plain fields and no drawings.
TEST(Workspace, AFirstVersionFileKeepsItsPagesIndicatorsAndPaneHeights)
{
    QTemporaryDir dir;
    const QString name = WorkspaceFileName(dir.path());
    write(name, R"({"format":"quorvix-workspace","version":1,"charts":{"active":1,"pages":[
                    {"symbol":"XAUUSD","period":60,"indicators":["MA","MACD"],
                     "paneHeights":[400,120],"scale":3},
                    {"symbol":"XAGUSD","period":5}]}})");
    const std::optional<TWorkspace> w = LoadWorkspace(name);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->pages.size(), 2);
    const ChartPageState gold{u"XAUUSD"_s, 60, {u"MA"_s, u"MACD"_s}, {400, 120}, 3, {}};
    EXPECT_EQ(w->pages[0], gold);
    EXPECT_EQ(w->pages[1].period, 5);
    EXPECT_EQ(w->activePage, 1);
}

// A page whose chart state is damaged still opens its product and period.
TEST(Workspace, ADamagedPageStateOpensThePageBare)
{
    QTemporaryDir dir;
    const QString name = WorkspaceFileName(dir.path());
    write(name, R"({"format":"quorvix-workspace","version":2,"charts":{"pages":[
                    {"symbol":"XAGUSD","period":5,"state":"bm90IGEgcGFnZQ=="}]}})");
    const std::optional<TWorkspace> w = LoadWorkspace(name);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->pages.size(), 1);
    EXPECT_EQ(w->pages[0].symbol, u"XAGUSD"_s);
    EXPECT_EQ(w->pages[0].period, 5);
    EXPECT_TRUE(w->pages[0].drawings.isEmpty());
}

TEST(Workspace, DamagedForeignOrNewerFilesAreIgnored)
{
    const std::pair<const char *, QByteArray> cases[] = {
        {"cut short", R"({"format":"quorvix-workspace","version":1,"window":{)"},
        {"binary", QByteArray("\x00\xff\x10garbage", 10)},
        {"a JSON array", "[1,2,3]"},
        {"another program's", R"({"format":"something-else","version":1})"},
        {"no version", R"({"format":"quorvix-workspace"})"},
        {"a newer version", R"({"format":"quorvix-workspace","version":99})"},
    };
    QTemporaryDir dir;
    const QString name = WorkspaceFileName(dir.path());
    for (const auto &[what, bytes] : cases) {
        write(name, bytes);
        EXPECT_FALSE(LoadWorkspace(name)) << what;
    }
}

TEST(Workspace, AWriteThatCannotCompleteSaysSo)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(SaveWorkspace(dir.filePath(u"missing/workspace.json"_s), sample(), error));
    EXPECT_FALSE(error.isEmpty());
}
