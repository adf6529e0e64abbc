// The main window when the line to the server drops and comes back: the status
// area says so, prices go stale, order actions are off with a reason, and an
// order attempt says why once.
#include "ModalBoxes.h"
#include "WaitFor.h"
#include "WindowFixture.h"
#include "app/ExplorerTrading.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "model/UProducts.h"
#include "screens/UKWRateGrid.h"
#include "screens/UKWRatePanel.h"
#include "session/ConnectionState.h"
#include "session/UAppDM.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TEST_F(WindowFixture, ALostLineIsShownAndStopsTradingUntilItIsBack)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    TfrmExplorer window(*dm);
    window.show();
    auto *label = window.findChild<QLabel *>(u"lblConnection"_s);
    ASSERT_NE(label, nullptr);
    const TKWRateGrid &grid = *window.RateGrid();
    QAction *newOrder = window.Trading()->NewOrderAction();
    const auto priceStale = [&] {
        return grid.data(grid.index(0, TKWRateGrid::ColBid), TKWColGrid::StaleRole).toBool();
    };
    // The start timer connects the quotes; the newest quote's age follows.
    ASSERT_TRUE(WaitFor([&] { return label->text().contains(u"秒前"_s); }, 15000))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(u"已连接"_s));
    EXPECT_EQ(label->accessibleName(), label->text());
    EXPECT_TRUE(newOrder->isEnabled());
    EXPECT_FALSE(priceStale());

    server->kill();
    ASSERT_TRUE(WaitFor([&] { return label->text().contains(u"断开"_s); }, 6000))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(u"正在重新连接"_s));
    EXPECT_TRUE(priceStale());
    EXPECT_FALSE(grid.data(grid.index(0, TKWRateGrid::ColName), TKWColGrid::StaleRole).toBool());
    EXPECT_TRUE(window.RatePanel()->Tiles().first()->State().stale);
    EXPECT_FALSE(newOrder->isEnabled());
    EXPECT_TRUE(newOrder->toolTip().contains(u"不能下单"_s));
    QPushButton *chartSell = window.findChild<TChartArea *>()->SellButton();
    EXPECT_FALSE(chartSell->isEnabled());
    EXPECT_EQ(chartSell->toolTip(), newOrder->toolTip());
    // An order asked for anyway (a double-click on a price) is refused in one box,
    // in plain words.
    QString box;
    answerNextBox(&box);
    EXPECT_FALSE(window.Trading()->OrderDialog(dm->Products->at(0)->Symbol, ttBuy));
    EXPECT_EQ(box, u"信息|"_s + newOrder->toolTip());

    ASSERT_TRUE(server->restart());
    ASSERT_TRUE(WaitFor([&] { return newOrder->isEnabled(); }, 15000))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(u"已连接"_s));
    EXPECT_FALSE(priceStale());
    EXPECT_TRUE(chartSell->isEnabled());
    EXPECT_TRUE(dm->Connection->CanTrade());
}

TEST(ConnectionText, SaysEachStateOfTheLines)
{
    TConnectionState state;
    state.ServerName = u"Demo A"_s;
    const QDateTime t0(QDate(2027, 1, 2), QTime(9, 8, 7));
    EXPECT_TRUE(state.CanTrade()); // nothing known to be down yet
    state.SetTrading(true, t0);
    state.SetQuotes(true, t0);
    state.NoteQuote(t0);
    EXPECT_EQ(ConnectionText(state, nullptr, t0.addSecs(3)),
              u"交易 Demo A: 已连接    最新报价: 3 秒前"_s);
    EXPECT_TRUE(TradingOffReason(state, nullptr).isEmpty());

    state.SetQuotes(false, t0.addSecs(5));
    EXPECT_FALSE(state.CanTrade());
    EXPECT_TRUE(ConnectionText(state, nullptr, t0).endsWith(u"报价: 自 09:08:12 断开"_s));
    EXPECT_TRUE(TradingOffReason(state, nullptr).startsWith(u"报价连接已断开"_s));

    state.SetTrading(false, t0.addSecs(6));
    EXPECT_TRUE(ConnectionText(state, nullptr, t0)
                    .startsWith(u"交易 Demo A: 自 09:08:13 断开, 正在重新连接…"_s));
    EXPECT_TRUE(TradingOffReason(state, nullptr).startsWith(u"与交易服务器的连接已断开"_s));
    // A second notice of the same loss keeps the first time.
    state.SetTrading(false, t0.addSecs(60));
    EXPECT_EQ(state.Trading().downSince, t0.addSecs(6));

    state.SetEnded(t0.addSecs(7));
    EXPECT_TRUE(
        ConnectionText(state, nullptr, t0).startsWith(u"交易 Demo A: 自 09:08:13 断开    "_s));
    state.SetTrading(true, t0.addSecs(8));
    state.SetQuotes(true, t0.addSecs(8));
    EXPECT_FALSE(state.CanTrade()); // an ended session stays ended
}
