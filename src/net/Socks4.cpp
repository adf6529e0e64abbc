#include "net/Socks4.h"

#include <QHostAddress>
#include <QtEndian>

namespace Socks4 {

namespace {
constexpr char Version = 0x04;
constexpr char CommandConnect = 0x01;
constexpr char ReplyGranted = 0x5A;
} // namespace

QByteArray connectRequest(const QHostAddress &target, quint16 port, const QByteArray &userId)
{
    QByteArray request;
    request.append(Version).append(CommandConnect);
    char word[2];
    qToBigEndian<quint16>(port, word);
    request.append(word, 2);
    char address[4];
    qToBigEndian<quint32>(target.toIPv4Address(), address);
    request.append(address, 4);
    request.append(userId).append('\0');
    return request;
}

bool granted(const QByteArray &reply)
{
    return reply.size() >= ReplySize && reply.at(0) == 0 && reply.at(1) == ReplyGranted;
}

} // namespace Socks4
