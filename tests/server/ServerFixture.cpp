#include "ServerFixture.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Products = R"([
 {"Symbol":"XAUUSD","Digit":2,"dUnit":0.01,"itype":1,"DAmount":100,"State":1,"CanTrade":1,
  "Pips":50,"StopPips":300,"LimitPips":300,"HangPips":200,"PrmBuy":-4.5,"PrmSell":-1.2,
  "Comm":-5,"StartPrice":1950,"Volatility":0.0001},
 {"Symbol":"EURUSD","Digit":4,"dUnit":0.0001,"itype":1,"DAmount":100000,"State":1,"CanTrade":1,
  "Pips":3,"StopPips":10,"LimitPips":10,"HangPips":10,"PrmBuy":-1.1,"PrmSell":-0.6,
  "Comm":-3,"StartPrice":1.085,"Volatility":0.0001},
 {"Symbol":"USDJPY","Digit":2,"dUnit":0.01,"itype":2,"DAmount":100000,"State":1,"CanTrade":1,
  "Pips":3,"StopPips":10,"LimitPips":10,"HangPips":10,"Comm":-3,"StartPrice":148.5,
  "Volatility":0.0001}
])";

} // namespace

ServerFixture::ServerFixture()
{
    QList<WalkSettings> walks;
    QString error;
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(Products);
    file.close();
    EXPECT_TRUE(market.load(file.fileName(), error)) << error.toStdString();
    EXPECT_TRUE(store.open(u":memory:"_s, error)) << error.toStdString();
    book = std::make_unique<AccountBook>(store, market.products());
    engine = std::make_unique<TradingEngine>(store, *book, market.products());
    EXPECT_TRUE(book->load(error)) << error.toStdString();
    EXPECT_TRUE(engine->load(error)) << error.toStdString();
    EXPECT_TRUE(book->createPractice(u"8100"_s, u"Test"_s, error)) << error.toStdString();
    QObject::connect(&market, &Market::quotes, engine.get(), &TradingEngine::applyQuotes);
    QObject::connect(engine.get(), &TradingEngine::push, engine.get(),
                     [this](const QString &custId, quint16 code, const QByteArray &) {
                         pushes.append({custId, code});
                     });
}

void ServerFixture::quote(const QString &symbol, double bid)
{
    QString error;
    ASSERT_TRUE(market.setPrice(symbol, bid, error)) << error.toStdString();
}

TCustBillItem ServerFixture::order(const QString &symbol, int side, const QString &kind,
                                   int qty) const
{
    TCustBillItem o;
    o.CustId = u"8100"_s;
    o.Symbol = symbol;
    o.itype = side;
    o.stype = kind;
    o.Qty = qty;
    return o;
}

TCustBillItem *ServerFixture::position(const QString &billId) const
{
    return engine->positions().FindBill(billId);
}
