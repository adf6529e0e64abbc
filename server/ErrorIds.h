#pragma once

#include <QtGlobal>

// The error identifiers the trading port answers with; the terminal turns them
// into texts of its language table.
namespace ErrorIds {
constexpr quint16 None = 0;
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
} // namespace ErrorIds
