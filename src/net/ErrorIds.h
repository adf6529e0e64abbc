#pragma once

#include <QtGlobal>

// The error identifiers of the trading protocol; they double as ids of the
// language table's global entries. 10001-10003 arise in the client itself, the
// others come from the server.
namespace ErrorIds {
constexpr quint16 None = 0;
constexpr quint16 Undecodable = 10001; // the answer did not decode
constexpr quint16 NoAnswer = 10002;    // no connection, or no answer in time
constexpr quint16 TooLarge = 10003;    // the request record did not fit its buffer
constexpr quint16 AccountEmpty = 20002;
constexpr quint16 AccountUnknown = 20003;
constexpr quint16 AccountDisabled = 20004;
constexpr quint16 WrongPassword = 20005;
constexpr quint16 PasswordChangeFailed = 20006;
constexpr quint16 NewAccountFailed = 20100;
constexpr quint16 NameEmpty = 20101;
constexpr quint16 AgentEmpty = 20102;
constexpr quint16 PracticeNotAllowed = 20103;
constexpr quint16 AccountExists = 20104;
constexpr quint16 TradeUnknown = 30000;
constexpr quint16 TradingStopped = 30001;
constexpr quint16 UnknownTradeType = 30002;
constexpr quint16 TradeImpossible = 30003;
constexpr quint16 OrderIdEmpty = 30004;
constexpr quint16 InvalidProduct = 30005;
constexpr quint16 InvalidAccount = 30006;
constexpr quint16 InvalidQuantity = 30007;
constexpr quint16 NoMargin = 30008;
constexpr quint16 InvalidOrder = 30009;
constexpr quint16 OrderClosed = 30010;
constexpr quint16 OrderGone = 30011;
constexpr quint16 Refused = 30013;
constexpr quint16 LimitExceeded = 30030;
constexpr quint16 SystemError = 40001;
constexpr quint16 OperationRefused = 50001;
constexpr quint16 PriceChanged = 60001;
// Alerts and trailing stops.
constexpr quint16 FeatureMissing = 61001; // the server offers no alerts or trailing stops
constexpr quint16 AlertInvalid = 61002;   // unknown symbol, condition, price or expiry
constexpr quint16 AlertLimit = 61003;     // the account holds as many alerts as it may
constexpr quint16 AlertUnknown = 61004;   // no such alert of this account
constexpr quint16 TrailInvalid = 61005;   // no such position, or a distance out of range
} // namespace ErrorIds
