#pragma once

#include <QtGlobal>

// The message codes of the three server protocols. The terminal, qvxcli,
// qvxserver and the tests all name a code through this header, so a grep for
// one name finds both ends of the conversation.
namespace MessageCodes {

// Trading port: requests.
constexpr quint16 ChangePassword = 20;
constexpr quint16 NewAccount = 303;
constexpr quint16 Login = 306;
constexpr quint16 ReLogin = 307;
constexpr quint16 AccountRefresh = 323; // one-way: the server answers with pushes
constexpr quint16 OpenBill = 5201;
constexpr quint16 CloseBill = 5202;
constexpr quint16 CancelBill = 5203;
constexpr quint16 ModifyBill = 5205;
constexpr quint16 FundSumms = 6001;
constexpr quint16 Funds = 6003;
constexpr quint16 Bills = 6021;
constexpr quint16 PushStart = 6501; // one-way
constexpr quint16 Ping = 0xFFFF;    // -1 on the wire: the line probe

// Trading port: requests whose answer and push carry the same code.
constexpr quint16 Customer = 301;
constexpr quint16 Company = 2001;
constexpr quint16 Products = 2012;
constexpr quint16 SysParams = 2041;
constexpr quint16 CompParams = 2501;
constexpr quint16 History = 6022;       // request, answer and full history push
constexpr quint16 PositionsFull = 6030; // bills answer and full positions push
constexpr quint16 PendingFull = 6031;   // bills answer and full pending orders push

// Trading port: answers.
constexpr quint16 AnswerOk = 101;
constexpr quint16 AnswerError = 102; // body: a 32-bit error identifier
constexpr quint16 AnswerLogin = 103;
constexpr quint16 AnswerAny = 106;

// Trading port: pushes (correlation value 0).
constexpr quint16 Terminate = 108;
constexpr quint16 PositionsDelta = 5105;
constexpr quint16 PendingDelta = 5106;
constexpr quint16 HistoryDelta = 5108;
constexpr quint16 Mails = 6514;
constexpr quint16 RawPush = 6600;

// Trading port: alerts and trailing stops, served only when the system parameter
// ServerFeatures names them. Bodies are TAlertItem records; TrailSet takes a
// TCustBillItem (BillId, CustId, StopMPips: the distance in points, 0 removes)
// and answers with a trade result, as ModifyBill does.
constexpr quint16 AlertAdd = 7101;    // answer AlertAdd: the stored alert
constexpr quint16 AlertList = 7102;   // answer AlertList: the account's alerts
constexpr quint16 AlertDelete = 7103; // body: the alert with its Id; answer AnswerOk
constexpr quint16 TrailSet = 7104;
constexpr quint16 AlertEvent = 7105; // push: an alert that fired or expired

// Quote port: quote records back to back.
constexpr quint16 Quotes = 401;

// Chart data port: the bar request.
constexpr qint32 ChartBars = 100;

} // namespace MessageCodes
