#pragma once

#include <QByteArray>

// One frame on the wire: the payload (compressed when asked: 4-byte length and
// a zlib stream) followed by the "SendOK" end marker.
QByteArray EncodeFrame(const QByteArray &payload, bool compress);
