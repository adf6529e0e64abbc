// The built-in customer statement, in the layout format of ReportTemplate.h.
#include "reports/ReportTemplate.h"

using namespace Qt::StringLiterals;

QString BuiltInStatementLayout()
{
    return uR"(<html><head><meta charset="utf-8"><style>
body { font-size: 9pt; }
table { border-collapse: collapse; }
th { background-color: #d9d9d9; font-weight: normal; }
td.n { text-align: right; }
h1 { font-size: 14pt; }
.note { font-size: 8pt; }
.unavailable { color: #b00000; }
</style></head><body>
<table width="100%" border="1" cellspacing="0" cellpadding="4"><tr><td align="center"><h1><b>客户报表</b></h1></td></tr></table>
<table width="100%" cellspacing="0" cellpadding="2">
<tr><td>帐号: {{DBCustomer.CustId}}</td><td>客户: {{DBCustomer.FirstName}}</td><td>报表日期: {{PrintTime|datetime}}</td></tr>
<tr><td colspan="2">地址: {{DBCustomer.Address}}</td><td>{{StartDt|date}} 截止日期: {{EndDt|date}}</td></tr>
<tr><td>E-Mail: {{DBCustomer.Email}}</td><td>电话: {{DBCustomer.Tel}}</td><td></td></tr>
</table>
<p class="unavailable">{{unavailable DBFundSummary}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><th>起始余额</th><th>盈亏</th><th>存款/取款/调整</th><th>佣金</th><th>利息</th><th></th></tr>
{{#each DBFundSummary}}<tr><td class="n">{{Balance_Start|money}}</td><td class="n">{{Amount_PL|money}}</td><td class="n">{{Amount_DP+Amount_WH+Amount_FC+Amount_AD+Amount_DV|money}}</td><td class="n">{{Amount_CF|money}}</td><td class="n">{{Amount_PF|money}}</td><td class="n">{{Balance_End|money}}</td></tr>
{{/each}}</table>
<p class="note">*** For a complete breakdown of commissions and premiums by Ticket ID, please refer to Account Transactions Statement for same report period.</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><th></th><th>市价盈亏</th><th></th><th></th><th>已用 %</th><th></th><th>可用 %</th></tr>
{{#each DBCustomer}}<tr><td class="n">{{Balance|money}}</td><td class="n">{{MTMpl|money}}</td><td class="n">{{Equity|money}}</td><td class="n">{{usedMrg|money}}</td><td class="n">{{usedMrgScale|money}}%</td><td class="n">{{usblMrg|money}}</td><td class="n">{{usblMrgScale|money}}%</td></tr>
{{/each}}</table>
<h3>已平仓单</h3>
<p class="unavailable">{{unavailable DBFundList}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><th>类型</th><th>单号</th><th>产品</th><th>合约</th><th>B/S</th><th></th><th>开仓价</th><th>平仓时间</th><th></th><th>交易金额</th></tr>
{{#each DBFundList}}<tr><td>{{stype}}</td><td>{{BillId}}</td><td>{{Symbol}}</td><td class="n">{{Qty|int}}</td><td>{{itype|side}}</td><td>{{dtOpen|date}}</td><td class="n">{{OpenPrice|price}}</td><td>{{dtClose|date}}</td><td class="n">{{ClosePrice|price}}</td><td class="n">{{Amount|money}}</td></tr>
{{/each}}<tr><td colspan="3"><b>合计</b></td><td class="n">{{sum DBFundList.Qty|int}}</td><td colspan="5"></td><td class="n">{{sum DBFundList.Amount|money}}</td></tr>
</table>
<h3>持仓订单</h3>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><th>单号</th><th>产品</th><th>数量</th><th></th><th>B/S</th><th></th><th>开仓价</th><th>市价盈亏</th></tr>
{{#each DBCustBills}}<tr><td>{{BillId}}</td><td>{{Symbol}}</td><td class="n">{{Qty-CloseQty|int}}</td><td class="n">{{Amount-CloseAmount|int}}</td><td>{{itype|side}}</td><td>{{dtOpen|date}}</td><td></td><td></td></tr>
{{/each}}<tr><td colspan="2"><b>合计</b></td><td class="n">{{sum DBCustBills.Qty-CloseQty|int}}</td><td class="n">{{sum DBCustBills.Amount-CloseAmount|int}}</td><td colspan="3"></td><td class="n">{{sum DBCustBills.MTMpl|money}}</td></tr>
</table>
<hr>
<p class="note">Prepared by: {{DBCompany.CName}}, {{DBCompany.Address}}</p>
<p class="note">This statement is provided for information only. Figures are calculated from the records held by the issuing company at the time of printing and may be revised; in case of difference the company's books prevail. Trading in precious metals, currency pairs and contracts for difference carries a high level of risk and may not be suitable for every investor; the issuing company accepts no liability for any loss arising from reliance on this statement.</p>
</body></html>
)"_s;
}
