// Report layouts (NAME_cs.dat beside the program) rendered over a small account:
// every layout renders within the output bound, however deep it nests.
#include "FuzzSupport.h"
#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"

#include <cstring>
#include <limits>

namespace {

ReportData account(double startDt)
{
    ReportData data;
    MemTable bills;
    bills.addField(QStringLiteral("BillId"), MemTable::FieldType::String);
    bills.addField(QStringLiteral("Amount"), MemTable::FieldType::Float);
    bills.addField(QStringLiteral("TradeNum"), MemTable::FieldType::Integer);
    bills.addField(QStringLiteral("OpenTime"), MemTable::FieldType::DateTime);
    bills.open();
    const double values[] = {0, -1, 1e300, -1e300, 46000.5, 2958465.9, -700000, 1e15};
    for (const double v : values) {
        const qsizetype row = bills.appendRow();
        bills.setValue(row, 0, QStringLiteral("<P&%1>").arg(v));
        bills.setValue(row, 1, v);
        bills.setValue(row, 2, v);
        bills.setValue(row, 3, v);
    }
    data.sets.append({QStringLiteral("DBCustBills"), bills});
    data.sets.append({QStringLiteral("DBFundList"), MemTable(), false});
    data.startDt = startDt;
    data.endDt = std::numeric_limits<double>::quiet_NaN();
    data.printTime = -startDt;
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    double startDt = 0;
    if (size >= sizeof startDt)
        std::memcpy(&startDt, data, sizeof startDt);
    const QString layout = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    bool complete = false;
    const QString html =
        RenderReportTemplate(layout, account(startDt), QStringLiteral("n/a"), &complete);
    if (html.size() > 17 * 1024 * 1024)
        fuzz::fail("a report grew past its output bound");
    return 0;
}
