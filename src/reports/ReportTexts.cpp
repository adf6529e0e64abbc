#include "reports/ReportTexts.h"

#include "model/USYSResources.h"
#include "reports/ReportData.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString ClassId = u"TfrmReport"_s;

// Key and built-in text of every caption the built-in statement shows.
const std::pair<const char *, const char *> Captions[] = {
    {"Account", "帐号:"},
    {"Customer", "客户:"},
    {"Address", "地址:"},
    {"Email", "E-Mail:"},
    {"Tel", "电话:"},
    {"PrintDate", "报表日期:"},
    {"Period", "报表期间:"},
    {"To", "至"},
    {"Summary", "资金摘要"},
    {"BalanceStart", "起始余额"},
    {"Deposits", "存款"},
    {"Withdrawals", "取款"},
    {"RealisedPL", "已实现盈亏"},
    {"Commission", "佣金"},
    {"Swap", "隔夜利息"},
    {"Adjustments", "其他调整"},
    {"BalanceEnd", "期末余额"},
    {"Reconciliation", "对账:"},
    {"Mismatch", "与服务器的期末余额不符:"},
    {"AccountState", "账户状况"},
    {"Balance", "余额"},
    {"MTMpl", "市价盈亏"},
    {"Equity", "净值"},
    {"UsedMargin", "已用保证金"},
    {"UsedScale", "已用 %"},
    {"UsableMargin", "可用保证金"},
    {"UsableScale", "可用 %"},
    {"ClosedTrades", "已平仓单"},
    {"CloseBill", "平仓单号"},
    {"OpenBill", "开仓单号"},
    {"Product", "产品"},
    {"Qty", "数量"},
    {"Side", "买/卖"},
    {"OpenTime", "开仓时间"},
    {"OpenPrice", "开仓价"},
    {"CloseTime", "平仓时间"},
    {"ClosePrice", "平仓价"},
    {"Profit", "盈亏"},
    {"NetPL", "净盈亏"},
    {"Total", "合计"},
    {"Funds", "资金明细"},
    {"Time", "时间"},
    {"FundType", "类型"},
    {"BillId", "单号"},
    {"Description", "摘要"},
    {"Amount", "金额"},
    {"OpenPositions", "持仓订单"},
    {"MarketPrice", "市价"},
    {"PreparedBy", "编制:"},
    {"Disclaimer",
     "本报表仅供参考。数据依据开具公司在打印时的记录计算, 可能更正; 如有差异, 以公司账目为准。"
     "贵金属、货币对及差价合约交易风险很高, 未必适合所有投资者; 开具公司对因依赖本报表而产生的"
     "任何损失概不负责。"},
    {"Export", "导出"},
    {"ExportPdf", "PDF 文件..."},
    {"ExportHtml", "HTML 文件..."},
    {"ExportCsv", "CSV 文件 (每个数据集一个)..."},
    {"ExportText", "文本文件..."},
    {"ExportPng", "PNG 图片 (每页一个)..."},
    {"DesignerTitle", "报表设计 - %1"},
    {"Preview", "预览"},
    {"Save", "保存"},
    {"Close", "关闭"},
    {"DateFormat", "yyyy-MM-dd"},
    {"DateTimeFormat", "yyyy-MM-dd HH:mm"},
};

const std::pair<const char *, const char *> FundTypes[] = {
    {"DP", "存款"},   {"WH", "取款"},     {"PL", "盈亏"}, {"PF", "仓息"},
    {"CF", "加工费"}, {"FC", "财务费用"}, {"AD", "调整"}, {"DV", "红利"},
};

} // namespace

void FillReportTexts(TSYSResources &resources, ReportKind kind, ReportData &data)
{
    for (const auto &[key, text] : Captions) {
        const QString k = QString::fromLatin1(key);
        data.texts.insert(k, resources.GetText(ClassId, k, QString::fromUtf8(text)));
    }
    data.texts.insert(u"Title"_s,
                      kind == ReportKind::Customer
                          ? resources.GetText(ClassId, u"TitleCustomer"_s, u"客户报表"_s)
                          : resources.GetText(ClassId, u"TitleActivity"_s, u"活动报表"_s));
    data.texts.insert(u"Unavailable"_s, resources.GetText(u"TfrmAccountRpt"_s, u"Unavailable"_s,
                                                          u"（数据暂不可用）"_s));
    data.dateFormat = data.texts.value(u"DateFormat"_s);
    data.dateTimeFormat = data.texts.value(u"DateTimeFormat"_s);
}

QHash<QString, QString> FundTypeNames(TSYSResources &resources)
{
    QHash<QString, QString> names;
    for (const auto &[code, text] : FundTypes) {
        const QString c = QString::fromLatin1(code);
        names.insert(c, resources.GetText(ClassId, u"Fund"_s + c, QString::fromUtf8(text)));
    }
    return names;
}
