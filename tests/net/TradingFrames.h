#pragma once

#include "net/TradingPayload.h"

// The trading payload as a test peer reads it: the peer only ever sees whole
// payloads, so parsing cannot fail there.
struct TradingFrame : TradingPayload
{
    static TradingFrame parse(const QByteArray &payload)
    {
        TradingFrame frame;
        TradingPayload::parse(payload, frame);
        return frame;
    }
};
