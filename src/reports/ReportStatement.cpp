#include "reports/ReportStatement.h"

#include "foundation/ToolsNumbers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

double sumOf(const MemTable &table, QAnyStringView field)
{
    const qsizetype column = table.fieldIndex(field);
    double total = 0;
    for (qsizetype r = 0; column >= 0 && r < table.rowCount(); ++r)
        total += table.value(r, column).toDouble();
    return total;
}

double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

struct Bookings
{
    double deposits = 0, withdrawals = 0, commission = 0, interest = 0, adjustments = 0;
};

Bookings bookingsOf(const MemTable &funds)
{
    Bookings b;
    const qsizetype type = funds.fieldIndex(u"Fundtype");
    const qsizetype amount = funds.fieldIndex(u"Amount");
    for (qsizetype r = 0; type >= 0 && amount >= 0 && r < funds.rowCount(); ++r) {
        const QString code = funds.value(r, type).toString().toUpper();
        const double a = funds.value(r, amount).toDouble();
        if (code == u"DP"_s)
            b.deposits += a;
        else if (code == u"WH"_s)
            b.withdrawals -= a; // booked negative
        else if (code == u"CF"_s)
            b.commission -= a;
        else if (code == u"PF"_s)
            b.interest += a;
        else if (code != u"PL"_s) // profit comes from the trades themselves
            b.adjustments += a;
    }
    return b;
}

} // namespace

ReportDataset StatementDataset(const ReportDataset &summary, const ReportDataset &funds,
                               const ReportDataset &history, const QString &mismatchText)
{
    MemTable t;
    const char *const fields[] = {"Balance_Start",  "Deposits",  "Withdrawals", "RealisedPL",
                                  "Commission",     "Swap",      "Adjustments", "Balance_End",
                                  "Balance_Server", "Difference"};
    for (const char *name : fields)
        t.addField(QString::fromLatin1(name), MemTable::FieldType::Float);
    t.addField(u"Mismatch"_s, MemTable::FieldType::String);
    t.open();
    const bool available = summary.available && funds.available && history.available;
    if (!available || summary.table.rowCount() == 0)
        return {u"DBStatement"_s, t, available};
    const Bookings b = bookingsOf(funds.table);
    const double start = summary.table.value(0, u"Balance_Start").toDouble();
    const double server = summary.table.value(0, u"Balance_End").toDouble();
    const double realised = sumOf(history.table, u"MTMpl");
    // Commission is booked negative on the trades (a charge).
    const double commission = b.commission - sumOf(history.table, u"Comm");
    const double swap = b.interest + sumOf(history.table, u"Prms");
    const double end =
        cents(start + b.deposits - b.withdrawals + realised - commission + swap + b.adjustments);
    const double difference = cents(end - server);
    const double values[] = {start, b.deposits,    b.withdrawals, realised, commission,
                             swap,  b.adjustments, end,           server,   difference};
    const qsizetype row = t.appendRow();
    for (qsizetype c = 0; c < qsizetype(std::size(values)); ++c)
        t.setValue(row, c, cents(values[c]));
    if (difference != 0)
        t.setValue(row, t.fieldIndex(u"Mismatch"),
                   mismatchText + u' ' + FormatAmount(2, false, QString(), server));
    return {u"DBStatement"_s, t, true};
}
