#include "net/FrameDecoder.h"

#include "foundation/ToolsMisc.h"
#include "foundation/USysDebugLog.h"

void FrameDecoder::append(QByteArrayView bytes)
{
    m_splitter.append(bytes);
}

bool FrameDecoder::next(QByteArray &payload)
{
    QByteArray body;
    while (m_splitter.next(body)) {
        // The keep-alive frame is a bare CR, never compressed.
        if (body.size() == 1 && body.at(0) == '\r')
            continue;
        if (body.size() > MaxFrameSize) {
            DebugLogFmt("Frame of %d bytes discarded: longer than 16 MiB", qint64(body.size()));
            continue;
        }
        if (Compress && !DecompressStream(body)) {
            DebugLogFmt("Frame of %d bytes discarded: its body does not inflate",
                        qint64(body.size()));
            continue;
        }
        payload = std::move(body);
        return true;
    }
    if (m_splitter.pending() > MaxFrameSize) {
        DebugLogFmt("Frame of %d bytes discarded: longer than 16 MiB",
                    qint64(m_splitter.pending()));
        m_splitter.clear();
    }
    return false;
}
