#pragma once

#include <QByteArray>

class QHostAddress;

// The SOCKS4 connect handshake, spoken on a socket that is connected to the proxy.
namespace Socks4 {

constexpr qsizetype ReplySize = 8;

// CONNECT to an IPv4 address and port, with the user id (may be empty).
QByteArray connectRequest(const QHostAddress &target, quint16 port, const QByteArray &userId);
// True when the 8-byte reply grants the request.
bool granted(const QByteArray &reply);

} // namespace Socks4
