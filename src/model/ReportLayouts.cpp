#include "model/ReportLayouts.h"

#include "foundation/UCollectionEx.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

// Reads "name:kind" words: kind is int, float, date or a text length.
ReportLayout parseLayout(QLatin1StringView text)
{
    ReportLayout layout;
    const QStringList words = QString(text).split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const qsizetype colon = word.indexOf(u':');
        ReportField field{word.left(colon)};
        const QString kind = word.mid(colon + 1);
        if (kind == u"int"_s)
            field.type = MemTable::FieldType::Integer;
        else if (kind == u"float"_s)
            field.type = MemTable::FieldType::Float;
        else if (kind == u"date"_s)
            field.type = MemTable::FieldType::DateTime;
        else
            field.size = kind.toInt();
        layout.append(field);
    }
    return layout;
}

} // namespace

void CreateLayout(MemTable &table, const ReportLayout &layout)
{
    for (const ReportField &field : layout)
        table.addField(field.name, field.type);
}

const ReportLayout &BillLayout()
{
    // LIMIT_ takes the bill's Limit: the reports cannot name a column Limit.
    static const ReportLayout layout = parseLayout(
        "FId:int BillId:20 CustId:20 Symbol:20 itype:int stype:4 Qty:int CloseQty:int "
        "dUnit:float UnitSize:int Amount:int CloseAmount:int OpenPrice:float Stop:float "
        "LIMIT_:float ClosePrice:float pips:int Comm:float Prms:float MTMpl:float Leverage:int "
        "usedMrg:float Price:float dtOpen:date StopMPips:int AlertAlias:50 AlertEmail:100 "
        "ReOpenDt:date validDt:date RefBillId:20 State:int TradeNum:float"_L1);
    return layout;
}

const ReportLayout &HistoryLayout()
{
    static const ReportLayout layout = parseLayout(
        "FId:int OPENBILLID:20 CLOSEBILLID:20 CustId:20 Symbol:20 itype:int Qty:int "
        "dUnit:float UnitSize:int Amount:int OpenPrice:float OPENDT:date CLOSEPRICE:float "
        "CLOSEDT:date Stop:float Limit:float pips:int MTMpl:float Comm:float Prms:float "
        "Netpl:float LEVERAGE:int STATE:int TradeNum:float"_L1);
    return layout;
}

const ReportLayout &CustomerLayout()
{
    static const ReportLayout layout = parseLayout(
        "CustId:20 password:20 itype:int CompId:20 FirstName:20 LastName:20 IDCard:20 "
        "BankName:50 BankCode:50 Tel:50 Fax:50 Email:50 Mobile:50 Area:20 Address:100 "
        "State:int bOnline:int CommScale:float MnmtScale:float dtOpen:date dtLogin:date "
        "dtLogout:date IPLogin:20 Currency:20 UnitSize:int Leverage:int DefaultQty:int "
        "Balance:float Equity:float Qty:int Amount:int usedMrg:float usedMrgScale:float "
        "usblMrg:float usblMrgScale:float MC:float MinMC:float Comm:float Mnmt:float "
        "Prms:float MTMpl:float Netpl:float OpenTrades:int"_L1);
    return layout;
}

const ReportLayout &CompanyLayout()
{
    static const ReportLayout layout = parseLayout(
        "CompId:20 PCompID:20 Password:50 Grade:int CName:100 ShortName:100 HomePage:100 "
        "Email:100 Address:100 PostCode:10 Fax:50 Tel:20 Linker:20 Mobile:50 Comm:float "
        "Mnmt:float PCustIdPrefix:2 POrderIdPrefix:2 CustIdPrefix:2 OrderIdPrefix:2 "
        "state:int"_L1);
    return layout;
}

const ReportLayout &FundListLayout()
{
    static const ReportLayout layout = parseLayout(
        "FId:int CustId:20 BillId:20 Symbol:10 itype:int Qty:int OpenPrice:float "
        "ClosePrice:float dtOpen:date dtClose:date stype:10 Fundtype:10 BillType:10 des:20 "
        "BefAmount:float Amount:float LastAmount:float dtLog:date autodo:int Active:int"_L1);
    return layout;
}

const ReportLayout &FundSummaryLayout()
{
    static const ReportLayout layout = parseLayout(
        "iCustId:int CustId:20 compid:20 CompName:100 custname:100 dtStart:date dtEnd:date "
        "Balance_Start:float Amount_DP:float Amount_WH:float Amount_PL:float "
        "Amount_CF:float Amount_PF:float Amount_FC:float Amount_AD:float Amount_DV:float "
        "Balance_End:float Balance:float Equity:float usedMrg:float MTMpl:float"_L1);
    return layout;
}

bool SaveRecordsWithoutSecret(const TCollectionEx &records, MemTable &table,
                              const QString &secretField)
{
    QMutexLocker locker(&records.mutex());
    const qsizetype secretColumn = table.fieldIndex(secretField);
    for (qsizetype i = 0; i < records.Count(); ++i) {
        const qsizetype row = table.appendRow();
        if (row < 0 || !copyRecordToRow(*records.Item(i), table, row))
            return false;
        if (secretColumn >= 0)
            table.setValue(row, secretColumn, QString());
    }
    return true;
}
