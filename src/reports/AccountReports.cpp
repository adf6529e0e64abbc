#include "reports/AccountReports.h"

#include "foundation/USysDebugLog.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/UClientTrading.h"
#include "reports/ReportStatement.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTexts.h"
#include "session/UAppDM.h"

#include <QMutexLocker>
#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Which column each published property fills, found once per record class and
// table instead of by name for every row.
class RowCopier
{
public:
    RowCopier(const PropertyTable &properties, const MemTable &table)
    {
        for (const TPropInfo &p : properties.declared()) {
            qsizetype column = table.fieldIndex(QLatin1StringView(p.name));
            // The layouts cannot name a column Limit: the bill's goes to LIMIT_.
            if (column < 0 && qstricmp(p.name, "Limit") == 0)
                column = table.fieldIndex(u"LIMIT_"_s);
            if (column >= 0 && p.valueClass() != PropValueClass::None)
                m_pairs.push_back({&p, column});
        }
    }

    void copy(const PublishedObject &record, MemTable &table, qsizetype row) const
    {
        for (const auto &[p, column] : m_pairs) {
            switch (p->valueClass()) {
            case PropValueClass::Ordinal:
                if (p->kind == PropKind::Enum)
                    table.setValue(row, column, p->getOrd(record) != 0);
                else
                    table.setValue(row, column, p->getOrd(record));
                break;
            case PropValueClass::Float:
                table.setValue(row, column, p->getFloat(record));
                break;
            default:
                table.setValue(row, column, p->getText(record));
            }
        }
    }

private:
    std::vector<std::pair<const TPropInfo *, qsizetype>> m_pairs;
};

// The price decimals of a row's product; a product no longer listed keeps the
// statement's former four.
int digitsOf(const TProducts &products, const QString &symbol)
{
    const TProductItem *product = products.FindProduct(symbol);
    return product ? qBound(0, product->Digit, 10) : ReportPriceDigits;
}

// Appends the records in the order of key (stable), then lets edit finish each row.
template <class Collection, class Key, class Edit>
MemTable sortedSet(const Collection &records, void (*createFields)(MemTable &), Key key, Edit edit)
{
    MemTable table;
    createFields(table);
    table.open();
    QMutexLocker locker(&records.mutex());
    std::vector<qsizetype> order(size_t(records.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return key(*records.at(a)) < key(*records.at(b));
    });
    if (order.empty())
        return table;
    const RowCopier copier(records.at(0)->properties(), table);
    const qsizetype tradeNum = table.fieldIndex(u"TradeNum"_s);
    const qsizetype symbol = table.fieldIndex(u"Symbol"_s);
    for (const qsizetype i : order) {
        const qsizetype row = table.appendRow();
        copier.copy(*records.at(i), table, row);
        edit(*records.at(i), table, row, tradeNum, symbol);
    }
    return table;
}

MemTable singleRecord(const PublishedObject &record, void (*createFields)(MemTable &),
                      const QString &secretField)
{
    MemTable table;
    createFields(table);
    table.open();
    const qsizetype row = table.appendRow();
    RowCopier(record.properties(), table).copy(record, table, row);
    if (const qsizetype secret = table.fieldIndex(secretField); secret >= 0)
        table.setValue(row, secret, QString()); // digests never reach a report
    return table;
}

template <class Collection>
MemTable asReceived(const Collection &records, void (*createFields)(MemTable &))
{
    MemTable table;
    createFields(table);
    table.open();
    records.SaveToDataSet(table);
    return table;
}

ReportDataset queried(const QString &name, bool ok, MemTable table)
{
    if (!ok)
        DebugLogFmt("Report: the query of %s failed; the section is unavailable", name);
    return {name, std::move(table), ok};
}

} // namespace

QString ReportName(ReportKind kind)
{
    return kind == ReportKind::Customer ? u"qvx_RptCustSingle"_s : u"qvx_RptCustTrade"_s;
}

MemTable BillsDataset(const TCustBills &bills, const TProducts &products)
{
    const bool positions = bills.Kind() == TCustBills::OpenPositions;
    const auto fields = [](MemTable &t) {
        TCustBills::CreateFields(t);
        t.addField(ReportDigitField, MemTable::FieldType::Integer);
    };
    return sortedSet(
        bills, +fields, [](const TCustBillItem &b) { return b.dtOpen; },
        [&](const TCustBillItem &b, MemTable &t, qsizetype row, qsizetype tradeNum,
            qsizetype symbol) {
            const double amount = positions ? double(b.Amount) - b.CloseAmount : b.Amount;
            t.setValue(row, tradeNum, products.LotsFromAmount(b.Symbol, amount));
            t.setValue(row, symbol, products.DisplayName(b.Symbol));
            t.setValue(row, t.fieldCount() - 1, digitsOf(products, b.Symbol));
        });
}

MemTable HistoryDataset(const TCustHistorys &history, const TProducts &products)
{
    const auto fields = [](MemTable &t) {
        TCustHistorys::CreateFields(t);
        t.addField(ReportDigitField, MemTable::FieldType::Integer);
    };
    return sortedSet(
        history, +fields, [](const TCustHistoryItem &h) { return h.CLOSEDT; },
        [&](const TCustHistoryItem &h, MemTable &t, qsizetype row, qsizetype tradeNum,
            qsizetype symbol) {
            t.setValue(row, tradeNum, products.LotsFromAmount(h.SYMBOL, h.AMOUNT));
            t.setValue(row, symbol, products.DisplayName(h.SYMBOL));
            t.setValue(row, t.fieldCount() - 1, digitsOf(products, h.SYMBOL));
        });
}

MemTable FundListDataset(const TCustFunds &funds, const TProducts &products,
                         const QHash<QString, QString> &typeNames)
{
    const auto fields = [](MemTable &t) {
        TCustFunds::CreateFields(t);
        t.addField(u"FundName"_s, MemTable::FieldType::String);
    };
    return sortedSet(
        funds, +fields, [](const TCustFundItem &f) { return f.DTLOG; },
        [&](const TCustFundItem &f, MemTable &t, qsizetype row, qsizetype, qsizetype symbol) {
            t.setValue(row, symbol, products.DisplayName(f.SYMBOL));
            t.setValue(row, t.fieldCount() - 1, typeNames.value(f.FUNDTYPE.toUpper(), f.FUNDTYPE));
        });
}

ReportData BuildReportData(TAppDM &dm, ReportKind kind, double start, double end)
{
    ReportData data;
    data.startDt = start;
    data.endDt = end;
    data.printTime = dm.SysParams->ServerNow();
    FillReportTexts(*dm.Resources, kind, data);
    // The account row shows the figures of the positions as they stand now.
    dm.Customer->Recalc();
    const TCustomerItem &customer = *dm.Customer;
    data.sets.append(
        {u"DBCompany"_s, singleRecord(*dm.Company, &TCompanys::CreateFields, u"Password"_s)});
    data.sets.append(
        {u"DBCustomer"_s, singleRecord(customer, &TCustomers::CreateFields, u"password"_s)});
    TCustFund_Query fundQuery;
    fundQuery.CustId = customer.CustId;
    fundQuery.CompId = customer.CompId;
    fundQuery.SubCust = 1;
    fundQuery.CustiType = customer.itype;
    fundQuery.dtStart = start;
    fundQuery.dtEnd = end;
    TCustFundSumms summs;
    const bool summsOk = dm.Trading->QueryFundSumms(fundQuery, summs);
    data.sets.append(
        queried(u"DBFundSummary"_s, summsOk, asReceived(summs, &TCustFundSumms::CreateFields)));
    // Both statements reconcile the span, so both take the bookings and the
    // closed trades: each section reads its own set.
    TCustFunds funds;
    const bool fundsOk = dm.Trading->QueryFunds(fundQuery, funds);
    data.sets.append(queried(u"DBFundList"_s, fundsOk,
                             FundListDataset(funds, *dm.Products, FundTypeNames(*dm.Resources))));
    TCustBill_Query billQuery;
    billQuery.CustId = customer.CustId;
    billQuery.CompId = customer.CompId;
    billQuery.CustiType = -1;
    billQuery.BillState = 1;
    billQuery.subCust = 1;
    billQuery.dtStart = start;
    billQuery.dtEnd = end;
    TCustHistorys history;
    const bool historyOk = dm.Trading->QueryHistory(billQuery, history);
    data.sets.append(queried(u"DBHistoryList"_s, historyOk, HistoryDataset(history, *dm.Products)));
    data.sets.append({u"DBCustBills"_s, BillsDataset(*dm.Positions, *dm.Products)});
    data.sets.append({u"DBCustPendBills"_s, BillsDataset(*dm.PendingOrders, *dm.Products)});
    data.sets.append(StatementDataset(*data.find(u"DBFundSummary"), *data.find(u"DBFundList"),
                                      *data.find(u"DBHistoryList"),
                                      data.texts.value(u"Mismatch"_s)));
    return data;
}

QString FillAccountReport(TReportEngine &engine, const QString &appDir, ReportKind kind,
                          const ReportData &data, bool *complete)
{
    engine.LoadFromFile(TReportEngine::FileName(appDir, ReportName(kind)));
    return RenderReportTemplate(engine.Layout(), data, data.texts.value(u"Unavailable"_s),
                                complete);
}
