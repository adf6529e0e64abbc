// Chart pages against qvxserver: requests, period switches, reopening, live quotes.
#include "WaitFor.h"
#include "charts/ChartArea.h"
#include "charts/GP.h"
#include "charts/UChartData.h"
#include "charts/UKWChartXMng.h"
#include "formula/Tbian.h"
#include "formula/gongsi.h"
#include "net/MessageCodes.h"
#include "net/NetWait.h"
#include "net/UIPServer.h"
#include "quotes/UTickContainer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ChartServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString portsFile = dir.filePath(u"ports.json"_s);
        server.start(QStringLiteral(QVX_BIN_DIR "/qvxserver"),
                     {u"--trade-port"_s, u"0"_s, u"--tick-port"_s, u"0"_s, u"--data-port"_s, u"0"_s,
                      u"--ports-file"_s, portsFile, u"--db"_s, u":memory:"_s,
                      u"--quotes-per-second"_s, u"0"_s});
        ASSERT_TRUE(server.waitForStarted(5000));
        ASSERT_TRUE(
            WaitFor([&] { return QFile::exists(portsFile) && server.canReadLine(); }, 10000));
        server.readLine();
        QFile file(portsFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject ports = QJsonDocument::fromJson(file.readAll()).object();
        dataPort = ports[u"data"_s].toInt();
        tickPort = ports[u"tick"_s].toInt();
        QFile products(QStringLiteral(QVX_SOURCE_DIR "/resources/server/products.json"));
        ASSERT_TRUE(products.open(QIODevice::ReadOnly));
        const QJsonObject p =
            QJsonDocument::fromJson(products.readAll()).array().first().toObject();
        first = {p[u"sName"_s].toString(), p[u"Symbol"_s].toString(), p[u"DSymbol"_s].toString(),
                 p[u"Digit"_s].toInt()};
        QFile::copy(QStringLiteral(QVX_BIN_DIR "/Chart.ind"), dir.filePath(u"Chart.ind"_s));
    }
    void TearDown() override
    {
        server.write("quit\n");
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }
    QString admin(const QString &line)
    {
        server.write((line + u'\n').toUtf8());
        WaitFor([&] { return server.canReadLine(); }, 5000);
        return QString::fromUtf8(server.readLine()).trimmed();
    }

    QTemporaryDir dir;
    QProcess server;
    int dataPort = 0, tickPort = 0;
    ChartProduct first;
};

QString requestSymbol(const QByteArray &request)
{
    return QString::fromLatin1(request.mid(68, 12).constData());
}

int requestPeriod(const QByteArray &request)
{
    return qFromLittleEndian<qint32>(request.constData() + 80);
}

double lastClose(const TfrmStockChart &frame)
{
    const Tbian *close = frame.Chart()->Engine(0).FindSeries(u"close"_s);
    return close && close->count() > 0 ? (*close)[close->count() - 1] : 0;
}

} // namespace

TEST_F(ChartServerTest, PagesRequestSwitchReopenAndFollowQuotes)
{
    TChartArea area(dir.path());
    TKWChartXMng &pages = *area.Pages();
    pages.Connection.Host = u"127.0.0.1"_s;
    pages.Connection.Port = dataPort;
    area.resize(1000, 600);
    area.show();
    pages.AddEmptyPage();

    // The first chart: code 100 with the first product's data symbol and period 30.
    ASSERT_TRUE(pages.OpenSymbolChart(first, 30));
    TfrmStockChart *frame = pages.ActiveFrame();
    EXPECT_EQ(requestSymbol(frame->Store()->Request()), first.DSymbol);
    EXPECT_EQ(requestPeriod(frame->Store()->Request()), 30);
    // The reply echoes the request: bars only arrive for that symbol and period.
    ASSERT_TRUE(WaitFor([&] { return frame->Loaded(); }, 10000));
    EXPECT_GT(frame->Chart()->BarCount(), 50);
    EXPECT_EQ(frame->Chart()->TechWindows(), 1); // no chartind.dat: MA in the price pane
    EXPECT_TRUE(frame->Chart()->Engine(0).FindSeries(u"ma1"_s));

    // H1: period 60 requested and the tab renamed.
    pages.SetPeriod(60);
    EXPECT_EQ(requestPeriod(frame->Store()->Request()), 60);
    EXPECT_EQ(pages.tabText(0), first.sName + u",H1"_s);
    ASSERT_TRUE(WaitFor([&] { return frame->Loaded(); }, 10000));
    const int hourly = frame->Chart()->BarCount();

    // Reopening the same symbol and period activates the page and asks for nothing.
    ASSERT_TRUE(pages.OpenSymbolChart(
        {first.sName, first.Symbol.toLower(), first.DSymbol, first.Digit}, 60));
    EXPECT_EQ(pages.count(), 1);
    EXPECT_TRUE(frame->Loaded());

    // A price set on the server reaches the newest candle through the quote stream.
    TTickContainer quotes;
    quotes.AddSymbol(first.Symbol, first.Symbol, 0.01, 50);
    frame->Store()->ObserveQuotes(&quotes);
    TIPClientX stream;
    stream.Compress = true;
    stream.Host = u"127.0.0.1"_s;
    stream.Port = tickPort;
    QObject::connect(&stream, &TIPClientX::OnRecvDataX, &stream,
                     [&](const QString &, const QByteArray &data, int code, int) {
                         if (code == MessageCodes::Quotes)
                             quotes.ProcessFrame(data);
                     });
    quotes.SetActive(true);
    stream.SetConnected(true);
    const double before = lastClose(*frame);
    const double target = before + 37.25;
    ASSERT_EQ(admin(u"price %1 %2"_s.arg(first.Symbol).arg(target, 0, 'f', 2)), u"ok"_s);
    ASSERT_TRUE(WaitFor([&] { return std::abs(lastClose(*frame) - target) < 1e-9; }, 10000))
        << "last close " << lastClose(*frame) << ", wanted " << target;
    EXPECT_GE(frame->Chart()->BarCount(), hourly);
    const Tbian *high = frame->Chart()->Engine(0).FindSeries(u"high"_s);
    EXPECT_GE((*high)[high->count() - 1], target);
    EXPECT_EQ(area.SellButton()->text(), u"卖出 "_s + QString::number(target, 'f', first.Digit));

    // The bar under the mouse reaches the bar-information label.
    frame->Chart()->SetCursorPos(frame->Chart()->width() - 80, 100);
    ASSERT_TRUE(WaitFor([&] { return area.KHint()->text().startsWith(u"开:<b>"_s); }, 5000));
    if (const QString grabs = qEnvironmentVariable("QVX_GRAB_DIR"); !grabs.isEmpty())
        area.grab().save(QDir(grabs).filePath(u"pnChart-1.png"_s));
    quotes.SetActive(false);
    stream.SetConnected(false);
}
