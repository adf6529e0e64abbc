#pragma once

#include "net/FrameSplitter.h"

#include <QByteArray>

// The receive side of a framed connection: splits the stream at the end markers,
// drops keep-alive frames, inflates bodies when compression is on and refuses
// frames longer than MaxFrameSize. Bad frames are logged and skipped.
class FrameDecoder final
{
public:
    static constexpr qsizetype MaxFrameSize = 16 * 1024 * 1024;

    bool Compress = false;

    void append(QByteArrayView bytes);
    // Takes the next payload; false when no complete frame is left.
    bool next(QByteArray &payload);
    void clear() { m_splitter.clear(); }

private:
    FrameSplitter m_splitter;
};
