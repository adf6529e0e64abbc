// qvxpro under Xvfb, driven from outside with xdotool: log in with the keyboard,
// watch prices change, and let qvxserver end the session.
#include "QvxServerProcess.h"
#include "WaitFor.h"
#include "net/NetWait.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString BinDir = QStringLiteral(QVX_BIN_DIR);
const QString SoftName = u"Quorvix 贵金属交易终端"_s;

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TerminalXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/bootstrap";
        m_xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x900x24"_s,
                                 u"-nolisten"_s, u"tcp"_s});
        ASSERT_TRUE(WaitFor([&] { return m_xvfb.canReadLine(); }, 10000));
        m_display = u":"_s + QString::fromLatin1(m_xvfb.readLine()).trimmed();
        ASSERT_TRUE(m_server.started());
        layOut();
    }
    void TearDown() override
    {
        if (m_terminal.state() != QProcess::NotRunning) {
            m_terminal.kill();
            m_terminal.waitForFinished(5000);
        }
        if (m_wm.state() != QProcess::NotRunning) {
            m_wm.terminate();
            m_wm.waitForFinished(5000);
        }
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }
    void layOut()
    {
        for (const QString &f :
             {u"qvxpro"_s, u"Simplified.lng"_s, u"English.lng"_s, u"Traditional.lng"_s})
            ASSERT_TRUE(QFile::copy(BinDir + u"/"_s + f, m_dir.filePath(f)));
        QProcess cli;
        cli.start(BinDir + u"/qvxcli"_s,
                  {u"dist"_s, u"write"_s, u"--from"_s,
                   QStringLiteral(QVX_SOURCE_DIR "/resources/demo/Distribution.ini"), u"--out"_s,
                   m_dir.filePath(u"Distribution.dst"_s)});
        ASSERT_TRUE(cli.waitForFinished(20000));
        ASSERT_EQ(cli.exitCode(), 0);
        m_server.writeDebugConfig(m_dir.path());
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display);
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"QVX_GRAB_DIR"_s, m_dir.filePath(u"grabs"_s));
        // The accessibility bus puts its socket there: runs side by side keep apart.
        env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        if (!m_busAddress.isEmpty()) {
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_busAddress);
            env.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        }
        return env;
    }
    // A private session bus with the accessibility bus up before the terminal
    // starts, so that tests find widgets by role and name (AT-SPI).
    bool startBus()
    {
        m_bus.setProcessEnvironment(environment());
        m_bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!WaitFor([&] { return m_bus.canReadLine(); }, 10000))
            return false;
        m_busAddress = QString::fromLatin1(m_bus.readLine()).trimmed();
        return !atspi({u"wake"_s}).isNull();
    }
    // Runs tests/e2e/atspi.py; its output, or a null string when it failed.
    QString atspi(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(u"/usr/bin/python3"_s,
                QStringList{QStringLiteral(QVX_SOURCE_DIR "/tests/e2e/atspi.py")} + args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return out.isNull() ? QString(u""_s) : out;
    }
    // Runs qvxcli against the server as account 8001; its output.
    QString cli(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QVX_PASSWORD"_s, u"8001"_s);
        p.setProcessEnvironment(env);
        p.start(BinDir + u"/qvxcli"_s,
                args + QStringList{u"--debug"_s, u"--user"_s, u"8001"_s, u"--dir"_s, m_dir.path()});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void focus(const QString &pattern)
    {
        const QString id = xdotool({u"search"_s, u"--name"_s, pattern}).split(u'\n').first();
        xdotool({u"windowfocus"_s, u"--sync"_s, id});
    }
    bool windowGone(const QString &pattern, int timeoutMs)
    {
        return WaitFor(
            [&] {
                return xdotool({u"search"_s, u"--name"_s, pattern}).isEmpty();
            },
            timeoutMs);
    }
    int visibleWindows()
    {
        return int(xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u""_s})
                       .split(u'\n', Qt::SkipEmptyParts)
                       .size());
    }
    QString xdotool(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(u"xdotool"_s, args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The name of the first window whose name matches pattern, once there is one.
    QString windowName(const QString &pattern, int timeoutMs = 20000)
    {
        QString name;
        WaitFor(
            [&] {
                const QString ids = xdotool({u"search"_s, u"--name"_s, pattern});
                if (ids.isEmpty())
                    return false;
                name = xdotool({u"getwindowname"_s, ids.split(u'\n').first()});
                return true;
            },
            timeoutMs);
        return name;
    }
    void startAndLogIn()
    {
        m_terminal.setProcessEnvironment(environment());
        m_terminal.setWorkingDirectory(m_dir.path());
        m_terminal.start(m_dir.filePath(u"qvxpro"_s), {u"DEBUG"_s});
        ASSERT_TRUE(m_terminal.waitForStarted(5000));
        ASSERT_EQ(windowName(u"^登录$"_s, 60000), u"登录"_s)
            << "qvxpro state " << int(m_terminal.state()) << ", exit code " << m_terminal.exitCode()
            << ": " << m_terminal.readAllStandardError().toStdString();
        WaitFor([] { return false; }, 500); // let the dialog take the focus
        xdotool({u"key"_s, u"ctrl+a"_s});   // a remembered account is replaced
        xdotool({u"type"_s, u"--delay"_s, u"40"_s, u"8001"_s});
        xdotool({u"key"_s, u"Tab"_s});
        xdotool({u"type"_s, u"--delay"_s, u"40"_s, u"8001"_s});
        xdotool({u"key"_s, u"Return"_s});
    }
    QString grab(const QString &name) const { return m_dir.filePath(u"grabs/"_s + name); }
    // A new picture of the main window, once it is written.
    QImage shoot()
    {
        int n = 1;
        while (QFile::exists(grab(u"TfrmExplorer-%1.png"_s.arg(n))))
            ++n;
        ::kill(pid_t(m_terminal.processId()), SIGUSR1);
        const QString shot = grab(u"TfrmExplorer-%1.png"_s.arg(n));
        QImage picture;
        WaitFor([&] { return picture.load(shot); }, 5000);
        return picture;
    }
    // How many quotes of the symbol qvxserver has sent so far.
    int quotesSent(const QString &symbol)
    {
        const QStringList words = m_server.command(u"sent"_s).split(u' ');
        const qsizetype at = words.indexOf(symbol);
        return at > 0 ? words.value(at + 1).toInt() : 0;
    }
    int endByKick()
    {
        EXPECT_EQ(m_server.command(u"kick 8001"_s), u"ok"_s);
        return closeSessionEndBox();
    }
    // The box that says why the server ended the session: closed with Return, after
    // which the program ends; its exit code, -1 when it crashed or did not end.
    int closeSessionEndBox()
    {
        EXPECT_FALSE(windowName(u"^信息$"_s, 15000).isEmpty());
        focus(u"^信息$"_s);
        xdotool({u"key"_s, u"Return"_s});
        EXPECT_TRUE(m_terminal.waitForFinished(15000));
        return m_terminal.exitStatus() == QProcess::NormalExit ? m_terminal.exitCode() : -1;
    }
    // The screen rectangle of the first window whose name matches pattern.
    QRect windowRect(const QString &pattern)
    {
        const QString id = xdotool({u"search"_s, u"--name"_s, pattern}).split(u'\n').first();
        QMap<QString, int> values;
        for (const QString &line : xdotool({u"getwindowgeometry"_s, u"--shell"_s, id}).split(u'\n'))
            values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
        return {values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                values.value(u"HEIGHT"_s)};
    }
    // A window manager that puts frames around the windows, as a desktop's does.
    bool startWindowManager()
    {
        m_wm.setProcessEnvironment(environment());
        // Its start-up command runs once it manages the screen.
        m_wm.start(u"openbox"_s, {u"--sm-disable"_s, u"--startup"_s, u"echo managing"_s});
        QByteArray said;
        return WaitFor(
            [&] {
                said += m_wm.readAllStandardOutput();
                return said.contains("managing");
            },
            10000);
    }
    QString log() const
    {
        QFile f(m_dir.filePath(u"qvxpro.log"_s));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QvxServerProcess m_server{20};
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    QProcess m_xvfb;
    QProcess m_wm;
    QProcess m_terminal;
    QString m_display;
    QProcess m_bus;
    QString m_busAddress;
};

} // namespace

TEST_F(TerminalXvfbTest, LogInWatchPricesAndGetKicked)
{
    startAndLogIn();
    const QString title = windowName(u"模拟账户"_s, 60000);
    ASSERT_TRUE(title.startsWith(SoftName + u" (模拟账户) "_s)) << title.toStdString();
    EXPECT_GT(title.size(), SoftName.size() + 8); // the customer's name follows
    // Once the start timer has opened the chart and connected the quotes, pictures a
    // second apart until two differ (the same picture gives the same bytes).
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(grab(u"TfrmExplorer-1.png"_s)); }, 10000));
    const QRegularExpression barsShown(u"Chart \\w+: [1-9]\\d* bars"_s);
    ASSERT_TRUE(WaitFor([&] { return log().contains(barsShown); }, 30000)) << log().toStdString();
    ::kill(pid_t(m_terminal.processId()), SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(grab(u"TfrmExplorer-2.png"_s)); }, 5000));
    bool moved = false;
    for (int n = 3; n <= 20 && !moved; ++n) {
        WaitFor([] { return false; }, 1000);
        ::kill(pid_t(m_terminal.processId()), SIGUSR1);
        const QString shot = grab(u"TfrmExplorer-%1.png"_s.arg(n));
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(shot); }, 5000));
        const QByteArray picture = readFile(shot);
        ASSERT_FALSE(picture.isEmpty());
        moved = picture != readFile(grab(u"TfrmExplorer-%1.png"_s.arg(n - 1)));
    }
    EXPECT_TRUE(moved);

    EXPECT_EQ(endByKick(), 0);
    EXPECT_FALSE(log().contains(u"Application Error"_s));
    EXPECT_TRUE(log().contains(u"Terminate"_s));
}

TEST_F(TerminalXvfbTest, KickedWhileAModalDialogIsOpen)
{
    startAndLogIn();
    ASSERT_FALSE(windowName(u"模拟账户"_s, 60000).isEmpty());
    // No window manager gives the main window the focus: take it, then press F1
    // for the about box, which is modal.
    const QString id = xdotool({u"search"_s, u"--name"_s, u"模拟账户"_s}).split(u'\n').first();
    xdotool({u"windowfocus"_s, u"--sync"_s, id});
    xdotool({u"key"_s, u"F1"_s});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(grab(u"TfrmAbout-1.png"_s)); }, 10000));
    EXPECT_EQ(endByKick(), 0);
    EXPECT_FALSE(log().contains(u"Application Error"_s));
}

TEST_F(TerminalXvfbTest, DragTheChartAndDrawATrendLine)
{
    startAndLogIn();
    ASSERT_FALSE(windowName(u"模拟账户"_s, 60000).isEmpty());
    const QString id = xdotool({u"search"_s, u"--name"_s, u"模拟账户"_s}).split(u'\n').first();
    xdotool({u"windowfocus"_s, u"--sync"_s, id});
    // The start timer opens the first product's chart; its bars come from qvxserver.
    const QRegularExpression barsShown(u"Chart \\w+: [1-9]\\d* bars"_s);
    ASSERT_TRUE(WaitFor([&] { return log().contains(barsShown); }, 30000)) << log().toStdString();
    QMap<QString, int> geometry;
    for (const QString &line : xdotool({u"getwindowgeometry"_s, u"--shell"_s, id}).split(u'\n'))
        geometry.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    // The chart fills the right half of the upper area.
    const int x0 = geometry[u"X"_s], y0 = geometry[u"Y"_s];
    const int w = geometry[u"WIDTH"_s], h = geometry[u"HEIGHT"_s];
    const auto at = [&](double fx, double fy) {
        return QStringList{QString::number(x0 + int(w * fx)), QString::number(y0 + int(h * fy))};
    };
    const auto drag = [&](QStringList from, QStringList to) {
        xdotool(QStringList{u"mousemove"_s} + from);
        xdotool({u"mousedown"_s, u"1"_s});
        for (int step = 1; step <= 4; ++step) {
            const int x = from[0].toInt() + (to[0].toInt() - from[0].toInt()) * step / 4;
            const int y = from[1].toInt() + (to[1].toInt() - from[1].toInt()) * step / 4;
            xdotool({u"mousemove"_s, QString::number(x), QString::number(y)});
        }
        xdotool({u"mouseup"_s, u"1"_s});
    };
    drag(at(0.60, 0.30), at(0.66, 0.30));
    // The popup menu's drawing tools: the ninth item, then its first, the trend line.
    // Keys go to the menu once it is a window on the screen, and the drawing starts
    // once it is gone.
    const int windows = visibleWindows();
    xdotool(QStringList{u"mousemove"_s} + at(0.62, 0.25));
    xdotool({u"click"_s, u"3"_s});
    ASSERT_TRUE(WaitFor([&] { return visibleWindows() > windows; }, 10000));
    for (int i = 0; i < 9; ++i)
        xdotool({u"key"_s, u"Down"_s});
    xdotool({u"key"_s, u"Right"_s});
    ASSERT_TRUE(WaitFor([&] { return visibleWindows() > windows + 1; }, 10000)); // the submenu
    xdotool({u"key"_s, u"Return"_s});
    ASSERT_TRUE(WaitFor([&] { return visibleWindows() == windows; }, 10000));
    drag(at(0.45, 0.35), at(0.75, 0.18));
    ASSERT_TRUE(WaitFor([&] { return log().contains(u"tool 2 placed"_s); }, 5000))
        << log().toStdString();
    ::kill(pid_t(m_terminal.processId()), SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(grab(u"TfrmExplorer-2.png"_s)); }, 5000));
    if (const QString shots = qEnvironmentVariable("QVX_SHOT_DIR"); !shots.isEmpty())
        QFile::copy(grab(u"TfrmExplorer-2.png"_s), shots + u"/terminal-trend-line.png"_s);
    EXPECT_EQ(endByKick(), 0);
    EXPECT_FALSE(log().contains(u"Application Error"_s));
}

namespace {

// Share of the pixels of a box that differ between two pictures.
double changed(const QImage &a, const QImage &b, const QRect &box)
{
    int differing = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return double(differing) / (box.width() * box.height());
}

} // namespace

// Browsing history: quotes while the chart is dragged back leave it where the
// trader put it; End brings the newest bars back.
TEST_F(TerminalXvfbTest, ADraggedChartStaysWhileQuotesArriveAndEndReturns)
{
    startAndLogIn();
    ASSERT_FALSE(windowName(u"模拟账户"_s, 60000).isEmpty());
    focus(u"模拟账户"_s);
    const QRegularExpression barsShown(u"Chart (\\w+): [1-9]\\d* bars"_s);
    ASSERT_TRUE(WaitFor([&] { return log().contains(barsShown); }, 30000)) << log().toStdString();
    const QString symbol = barsShown.match(log()).captured(1);
    const QString id = xdotool({u"search"_s, u"--name"_s, u"模拟账户"_s}).split(u'\n').first();
    QMap<QString, int> geometry;
    for (const QString &line : xdotool({u"getwindowgeometry"_s, u"--shell"_s, id}).split(u'\n'))
        geometry.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    const int x0 = geometry[u"X"_s], y0 = geometry[u"Y"_s];
    const int w = geometry[u"WIDTH"_s], h = geometry[u"HEIGHT"_s];
    ASSERT_EQ(m_server.command(u"pause"_s), u"ok"_s);
    // 200 pixels to the right, in steps, the button held.
    const int fromX = x0 + int(w * 0.60), y = y0 + int(h * 0.30);
    xdotool({u"mousemove"_s, QString::number(fromX), QString::number(y)});
    xdotool({u"mousedown"_s, u"1"_s});
    for (int step = 1; step <= 8; ++step)
        xdotool({u"mousemove"_s, QString::number(fromX + 25 * step), QString::number(y)});
    xdotool({u"mouseup"_s, u"1"_s});
    const QImage dragged = shoot();
    ASSERT_FALSE(dragged.isNull());

    const int before = quotesSent(symbol);
    ASSERT_EQ(m_server.command(u"resume"_s), u"ok"_s);
    ASSERT_TRUE(WaitFor([&] { return quotesSent(symbol) >= before + 5; }, 30000));
    ASSERT_EQ(m_server.command(u"pause"_s), u"ok"_s);
    // The quote grid (the left of the upper area) shows that the quotes arrived.
    const QRect grid(0, 40, dragged.width() * 2 / 5, dragged.height() / 3);
    QImage after;
    ASSERT_TRUE(WaitFor(
        [&] {
            after = shoot();
            return !after.isNull() && changed(dragged, after, grid) > 0;
        },
        10000));
    // The chart's price pane, without its title row and scale.
    const QRect chart(int(w * 0.55), int(h * 0.12), int(w * 0.30), int(h * 0.25));
    EXPECT_LT(changed(dragged, after, chart), 0.001);

    const QString shots = qEnvironmentVariable("QVX_SHOT_DIR");
    if (!shots.isEmpty()) {
        dragged.save(shots + u"/chart-dragged.png"_s);
        after.save(shots + u"/chart-after-quotes.png"_s);
    }

    xdotool({u"key"_s, u"End"_s});
    QImage newest;
    EXPECT_TRUE(WaitFor(
        [&] {
            newest = shoot();
            return !newest.isNull() && changed(after, newest, chart) > 0.01;
        },
        10000));
    if (!shots.isEmpty())
        newest.save(shots + u"/chart-end.png"_s);
    EXPECT_EQ(endByKick(), 0);
}

TEST_F(TerminalXvfbTest, F9BuysAndADoubleClickOnThePositionClosesIt)
{
    if (!QFile::exists(u"/usr/bin/python3"_s) ||
        QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
        GTEST_SKIP() << "dbus, at-spi2-core and python3-pyatspi are installed by scripts/bootstrap";
    ASSERT_TRUE(startBus());
    startAndLogIn();
    ASSERT_FALSE(windowName(u"模拟账户"_s, 60000).isEmpty());
    focus(u"模拟账户"_s);
    xdotool({u"key"_s, u"F9"_s});
    ASSERT_EQ(windowName(u"^订单$"_s), u"订单"_s);
    // The dialog's widgets reach the accessibility tree a moment after its window;
    // the button is pressed once (a press whose answer is late may still have bought).
    ASSERT_TRUE(WaitFor(
        [&] {
            return !atspi({u"state"_s, u"订单"_s, u"push button"_s, u"买入"_s}).isNull();
        },
        10000));
    ASSERT_FALSE(atspi({u"press"_s, u"订单"_s, u"买入"_s}).isNull());
    ASSERT_FALSE(windowName(u"^操作提交信息$"_s).isEmpty());
    EXPECT_TRUE(windowGone(u"^操作提交信息$"_s, 10000)); // the receipt closes itself
    QString billId;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList cells = atspi({u"cells"_s, u"持仓订单"_s}).split(u'\n');
            billId = cells.first();
            return billId.startsWith(u'P') && cells.contains(u"买入"_s);
        },
        10000));
    // qvxcli sees it too; its login ends the terminal's (one session per account).
    EXPECT_TRUE(cli({u"positions"_s}).contains(u"BillId="_s + billId));
    ASSERT_EQ(closeSessionEndBox(), 0);

    startAndLogIn();
    ASSERT_FALSE(windowName(u"模拟账户"_s, 60000).isEmpty());
    ASSERT_TRUE(WaitFor(
        [&] {
            return atspi({u"cells"_s, u"持仓订单"_s}).contains(billId);
        },
        20000));
    // Its side cell: a double-click on the order number does nothing.
    const QString at = atspi({u"cell"_s, u"持仓订单"_s, u"买入"_s});
    const QStringList xy = at.split(u' ');
    ASSERT_EQ(xy.size(), 2);
    xdotool({u"mousemove"_s, xy[0], xy[1], u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s,
             u"80"_s, u"1"_s});
    ASSERT_EQ(windowName(u"^订单 # "_s + billId), u"订单 # "_s + billId);
    ASSERT_FALSE(atspi({u"press"_s, u"订单 # "_s, u"提交"_s}).isNull());
    ASSERT_FALSE(windowName(u"^操作提交信息$"_s).isEmpty());
    EXPECT_TRUE(windowGone(u"^操作提交信息$"_s, 10000));
    EXPECT_TRUE(WaitFor(
        [&] {
            return !atspi({u"cells"_s, u"持仓订单"_s}).contains(billId);
        },
        10000));
    EXPECT_TRUE(cli({u"positions"_s}).contains(u"no open positions"_s));
    EXPECT_EQ(closeSessionEndBox(), 0);
    EXPECT_FALSE(log().contains(u"Application Error"_s));
}

TEST_F(TerminalXvfbTest, TheLineDropsComesBackAndASecondLoginEndsTheSession)
{
    if (!QFile::exists(u"/usr/bin/python3"_s) ||
        QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
        GTEST_SKIP() << "dbus, at-spi2-core and python3-pyatspi are installed by scripts/bootstrap";
    ASSERT_TRUE(startBus());
    startAndLogIn();
    ASSERT_FALSE(windowName(u"模拟账户"_s, 60000).isEmpty());
    const auto connection = [&] { return atspi({u"text"_s, u"label"_s, u"交易 "_s}); };
    const auto newOrder = [&] {
        return atspi({u"state"_s, u"模拟账户"_s, u"push button"_s, u"市价订单"_s});
    };
    int shots = 1;
    const auto shoot = [&](const QString &name) {
        ::kill(pid_t(m_terminal.processId()), SIGUSR1);
        const QString shot = grab(u"TfrmExplorer-%1.png"_s.arg(++shots));
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(shot); }, 5000));
        if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty())
            QFile::copy(shot, dir + u"/"_s + name + u".png"_s);
    };
    // Both lines up: trading connected, and the start timer's quote stream.
    ASSERT_TRUE(WaitFor([&] { return connection().contains(u"秒前"_s); }, 40000))
        << connection().toStdString();
    EXPECT_TRUE(connection().contains(u"已连接"_s));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(grab(u"TfrmExplorer-1.png"_s)); }, 10000));
    EXPECT_EQ(newOrder(), u"enabled"_s);
    shoot(u"connection-up"_s);

    m_server.kill();
    EXPECT_TRUE(WaitFor([&] { return connection().contains(u"断开"_s); }, 6000))
        << connection().toStdString();
    EXPECT_EQ(newOrder(), u"disabled"_s);
    shoot(u"connection-down"_s);

    ASSERT_TRUE(m_server.restart());
    EXPECT_TRUE(WaitFor([&] { return connection().contains(u"已连接"_s); }, 15000))
        << connection().toStdString();
    EXPECT_TRUE(WaitFor([&] { return newOrder() == u"enabled"_s; }, 10000));
    shoot(u"connection-back"_s);
    focus(u"模拟账户"_s);
    xdotool({u"key"_s, u"F9"_s});
    ASSERT_EQ(windowName(u"^订单$"_s), u"订单"_s);
    xdotool({u"key"_s, u"Escape"_s});
    ASSERT_TRUE(windowGone(u"^订单$"_s, 10000));

    // qvxcli logs in to the same account: the server ends the terminal's session,
    // and a box says why before the program ends.
    cli({u"positions"_s});
    ASSERT_FALSE(windowName(u"^信息$"_s, 15000).isEmpty());
    WaitFor([] { return false; }, 300); // let the box paint before the picture
    EXPECT_FALSE(atspi({u"text"_s, u"label"_s, u"服务器结束了本次登录"_s}).isEmpty());
    shoot(u"session-ended"_s);
    if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty())
        QFile::copy(grab(u"SessionEndBox-1.png"_s), dir + u"/session-end-box.png"_s);
    EXPECT_EQ(closeSessionEndBox(), 0);
    EXPECT_FALSE(log().contains(u"Application Error"_s));
}

// Under a window manager the registration dialog and a message box open over the
// login window, not at the screen's top-left.
TEST_F(TerminalXvfbTest, DialogsOpenOverTheirWindowUnderAWindowManager)
{
    if (QStandardPaths::findExecutable(u"openbox"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
        GTEST_SKIP() << "openbox and the accessibility bus are installed by scripts/bootstrap";
    ASSERT_TRUE(startWindowManager());
    ASSERT_TRUE(startBus());
    m_terminal.setProcessEnvironment(environment());
    m_terminal.setWorkingDirectory(m_dir.path());
    m_terminal.start(m_dir.filePath(u"qvxpro"_s), {u"DEBUG"_s});
    ASSERT_EQ(windowName(u"^登录$"_s, 60000), u"登录"_s);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(grab(u"TfrmLoginX-1.png"_s)); }, 10000));
    const QRect login = windowRect(u"^登录$"_s);
    const auto over = [&](const QRect &dialog) {
        // Centred on the login; a title bar of its own may lower it a little.
        const QPoint off = dialog.center() - login.center();
        return std::abs(off.x()) <= 4 && off.y() >= -4 && off.y() <= 40;
    };

    // A wrong password: the server's refusal in a box over the login.
    WaitFor([] { return false; }, 500); // let the dialog take the focus
    xdotool({u"type"_s, u"--delay"_s, u"40"_s, u"8001"_s});
    xdotool({u"key"_s, u"Tab"_s});
    xdotool({u"type"_s, u"--delay"_s, u"40"_s, u"wrong"_s});
    xdotool({u"key"_s, u"Return"_s});
    ASSERT_FALSE(windowName(u"^信息$"_s, 30000).isEmpty());
    const QRect box = windowRect(u"^信息$"_s);
    EXPECT_TRUE(over(box)) << "login " << login.x() << "," << login.y() << " " << login.width()
                           << "x" << login.height() << ", box " << box.x() << "," << box.y();
    focus(u"^信息$"_s);
    xdotool({u"key"_s, u"Return"_s});
    ASSERT_TRUE(windowGone(u"^信息$"_s, 10000));

    // Pressed through the accessibility tree: its screen places are Qt's own,
    // and those are what went wrong.
    atspi({u"press"_s, u"登录"_s, u"注册模拟帐号"_s});
    ASSERT_EQ(windowName(u"^客户注册$"_s), u"客户注册"_s);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(grab(u"TfrmCustRegister-1.png"_s)); }, 10000));
    const QRect registration = windowRect(u"^客户注册$"_s);
    EXPECT_TRUE(over(registration)) << "dialog " << registration.x() << "," << registration.y();
}
