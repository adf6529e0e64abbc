#pragma once

#include "foundation/TextCodec.h"
#include "foundation/USysDebugLog.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Sends the debug log to a temporary file for the fixture's life.
class LogCapture
{
public:
    LogCapture() { SetDebugLogFileName(m_dir.filePath(QStringLiteral("test.log"))); }
    ~LogCapture() { SetDebugLogFileName(QString()); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The messages logged so far, without their time stamps.
    QStringList messages() const
    {
        QFile file(m_dir.filePath(QStringLiteral("test.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        const QStringList lines =
            fromCp936(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString &line : lines)
            out << line.mid(line.indexOf(u';') + 1);
        return out;
    }

private:
    QTemporaryDir m_dir;
};

inline TProductItem *addProduct(TProducts &products, const QString &symbol, qint32 kind,
                                qint32 digit = 4, double unit = 0.0001)
{
    TProductItem *p = products.Add();
    p->Symbol = symbol;
    p->sName = symbol + QStringLiteral(" name");
    p->itype = kind;
    p->Digit = digit;
    p->dUnit = unit;
    p->DAmount = 100000;
    return p;
}

inline TTickData makeTick(const QString &symbol, double bid, double ask)
{
    TTickData tick;
    tick.setSymbol(symbol);
    tick.Bid = bid;
    tick.Ask = ask;
    tick.High = ask + 0.01;
    tick.Low = bid - 0.01;
    return tick;
}

struct BillSpec
{
    QString id;
    QString symbol;
    qint32 side = TCustBillItem::Buy;
    double openPrice = 0;
    qint32 amount = 100000;
    qint32 closeAmount = 0;
    qint32 state = TCustBillItem::OpenPosition;
    QString custId = QStringLiteral("C1");
    double unit = 0.0001;
};

inline TCustBillItem *addBill(TCustBills &bills, const BillSpec &s)
{
    TCustBillItem *b = bills.Add();
    b->BillId = s.id;
    b->Symbol = s.symbol;
    b->itype = s.side;
    b->OpenPrice = s.openPrice;
    b->Amount = s.amount;
    b->CloseAmount = s.closeAmount;
    b->Qty = s.amount / 100000;
    b->State = s.state;
    b->CustId = s.custId;
    b->dUnit = s.unit;
    return b;
}
