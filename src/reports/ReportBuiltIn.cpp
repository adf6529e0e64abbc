// The built-in statement, in the layout format of ReportTemplate.h. Every caption
// is a text of the report's language; each section reads its own dataset.
#include "reports/ReportTemplate.h"

using namespace Qt::StringLiterals;

QString BuiltInStatementLayout()
{
    return uR"(<html><head><meta charset="utf-8"><style>
body { font-size: 9pt; }
table { border-collapse: collapse; }
th { background-color: #d9d9d9; font-weight: normal; font-size: 7pt; white-space: nowrap; }
td { font-size: 7pt; white-space: nowrap; }
td.n { text-align: right; }
td.t { font-size: 9pt; }
h1 { font-size: 14pt; }
.note { font-size: 8pt; }
.unavailable { color: #b00000; }
</style></head><body>
<table width="100%" border="1" cellspacing="0" cellpadding="4"><tr><td align="center"><h1><b>{{Text.Title}}</b></h1></td></tr></table>
<table width="100%" cellspacing="0" cellpadding="2">
<tr><td class="t">{{Text.Account}} {{DBCustomer.CustId}}</td><td class="t">{{Text.Customer}} {{DBCustomer.FirstName}}</td><td class="t">{{Text.PrintDate}} {{PrintTime|datetime}}</td></tr>
<tr><td class="t" colspan="2">{{Text.Address}} {{DBCustomer.Address}}</td><td class="t">{{Text.Period}} {{StartDt|date}} {{Text.To}} {{EndDt|date}}</td></tr>
<tr><td class="t">{{Text.Email}} {{DBCustomer.Email}}</td><td class="t">{{Text.Tel}} {{DBCustomer.Tel}}</td><td></td></tr>
</table>
<h3>{{Text.Summary}}</h3>
<p class="unavailable">{{unavailable DBStatement}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><th>{{Text.BalanceStart}}</th><th>{{Text.Deposits}}</th><th>{{Text.Withdrawals}}</th><th>{{Text.RealisedPL}}</th><th>{{Text.Commission}}</th><th>{{Text.Swap}}</th><th>{{Text.Adjustments}}</th><th>{{Text.BalanceEnd}}</th></tr>
{{#each DBStatement}}<tr><td class="n">{{Balance_Start|money}}</td><td class="n">{{Deposits|money}}</td><td class="n">{{Withdrawals|money}}</td><td class="n">{{RealisedPL|money}}</td><td class="n">{{Commission|money}}</td><td class="n">{{Swap|money}}</td><td class="n">{{Adjustments|money}}</td><td class="n">{{Balance_End|money}}</td></tr>
{{/each}}</table>
{{#each DBStatement}}<p>{{Text.Reconciliation}} {{Text.BalanceStart}} {{Balance_Start|money}} + {{Text.Deposits}} {{Deposits|money}} - {{Text.Withdrawals}} {{Withdrawals|money}} + {{Text.RealisedPL}} {{RealisedPL|money}} - {{Text.Commission}} {{Commission|money}} + {{Text.Swap}} {{Swap|money}} + {{Text.Adjustments}} {{Adjustments|money}} = {{Text.BalanceEnd}} {{Balance_End|money}}</p>
<p class="unavailable">{{Mismatch}}</p>
{{/each}}
<h3>{{Text.AccountState}}</h3>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><th>{{Text.Balance}}</th><th>{{Text.MTMpl}}</th><th>{{Text.Equity}}</th><th>{{Text.UsedMargin}}</th><th>{{Text.UsedScale}}</th><th>{{Text.UsableMargin}}</th><th>{{Text.UsableScale}}</th></tr>
{{#each DBCustomer}}<tr><td class="n">{{Balance|money}}</td><td class="n">{{MTMpl|money}}</td><td class="n">{{Equity|money}}</td><td class="n">{{usedMrg|money}}</td><td class="n">{{usedMrgScale|money}}%</td><td class="n">{{usblMrg|money}}</td><td class="n">{{usblMrgScale|money}}%</td></tr>
{{/each}}</table>
<h3>{{Text.ClosedTrades}}</h3>
<p class="unavailable">{{unavailable DBHistoryList}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="2">
<tr><th>{{Text.CloseBill}}</th><th>{{Text.OpenBill}}</th><th>{{Text.Product}}</th><th>{{Text.Qty}}</th><th>{{Text.Side}}</th><th>{{Text.OpenTime}}</th><th>{{Text.OpenPrice}}</th><th>{{Text.CloseTime}}</th><th>{{Text.ClosePrice}}</th><th>{{Text.Profit}}</th><th>{{Text.Commission}}</th><th>{{Text.Swap}}</th><th>{{Text.NetPL}}</th></tr>
{{#each DBHistoryList}}<tr><td>{{CLOSEBILLID}}</td><td>{{OPENBILLID}}</td><td>{{Symbol}}</td><td class="n">{{Qty|int}}</td><td>{{itype|side}}</td><td>{{OPENDT|datetime}}</td><td class="n">{{OpenPrice|price}}</td><td>{{CLOSEDT|datetime}}</td><td class="n">{{CLOSEPRICE|price}}</td><td class="n">{{MTMpl|money}}</td><td class="n">{{Comm|money}}</td><td class="n">{{Prms|money}}</td><td class="n">{{Netpl|money}}</td></tr>
{{/each}}<tr><td colspan="3"><b>{{Text.Total}}</b></td><td class="n">{{sum DBHistoryList.Qty|int}}</td><td colspan="5"></td><td class="n">{{sum DBHistoryList.MTMpl|money}}</td><td class="n">{{sum DBHistoryList.Comm|money}}</td><td class="n">{{sum DBHistoryList.Prms|money}}</td><td class="n">{{sum DBHistoryList.Netpl|money}}</td></tr>
</table>
<h3>{{Text.Funds}}</h3>
<p class="unavailable">{{unavailable DBFundList}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="2">
<tr><th>{{Text.Time}}</th><th>{{Text.FundType}}</th><th>{{Text.BillId}}</th><th>{{Text.Product}}</th><th>{{Text.Description}}</th><th>{{Text.Amount}}</th><th>{{Text.Balance}}</th></tr>
{{#each DBFundList}}<tr><td>{{dtLog|datetime}}</td><td>{{FundName}}</td><td>{{BillId}}</td><td>{{Symbol}}</td><td>{{des}}</td><td class="n">{{Amount|money}}</td><td class="n">{{LastAmount|money}}</td></tr>
{{/each}}<tr><td colspan="5"><b>{{Text.Total}}</b></td><td class="n">{{sum DBFundList.Amount|money}}</td><td></td></tr>
</table>
<h3>{{Text.OpenPositions}}</h3>
<table width="100%" border="1" cellspacing="0" cellpadding="2">
<tr><th>{{Text.BillId}}</th><th>{{Text.Product}}</th><th>{{Text.Qty}}</th><th>{{Text.Amount}}</th><th>{{Text.Side}}</th><th>{{Text.OpenTime}}</th><th>{{Text.OpenPrice}}</th><th>{{Text.MarketPrice}}</th><th>{{Text.MTMpl}}</th></tr>
{{#each DBCustBills}}<tr><td>{{BillId}}</td><td>{{Symbol}}</td><td class="n">{{Qty-CloseQty|int}}</td><td class="n">{{Amount-CloseAmount|int}}</td><td>{{itype|side}}</td><td>{{dtOpen|datetime}}</td><td class="n">{{OpenPrice|price}}</td><td class="n">{{ClosePrice|price}}</td><td class="n">{{MTMpl|money}}</td></tr>
{{/each}}<tr><td colspan="2"><b>{{Text.Total}}</b></td><td class="n">{{sum DBCustBills.Qty-CloseQty|int}}</td><td class="n">{{sum DBCustBills.Amount-CloseAmount|int}}</td><td colspan="4"></td><td class="n">{{sum DBCustBills.MTMpl|money}}</td></tr>
</table>
<hr>
<p class="note">{{Text.PreparedBy}} {{DBCompany.CName}}, {{DBCompany.Address}}</p>
<p class="note">{{Text.Disclaimer}}</p>
</body></html>
)"_s;
}
