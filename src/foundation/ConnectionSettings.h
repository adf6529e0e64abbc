#pragma once

#include <QString>

// Where one connection goes and through which proxy. The configuration makes one
// per server (trading, quotes, chart data); every client connection holds one.
struct ConnectionSettings
{
    enum ProxyKindValue : quint8
    {
        ProxyNone = 0,
        ProxyHttp = 1,
        ProxySocks4 = 2,
        ProxySocks5 = 3
    };

    QString Host;
    int Port = 0;
    int Timeout = 0; // ms an answer may take; 0: the connection's own default
    quint8 ProxyKind = ProxyNone;
    QString ProxyHost;
    int ProxyPort = 0;
    QString ProxyUser;
    QString ProxyPassword;
};
