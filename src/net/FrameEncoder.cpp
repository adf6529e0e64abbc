#include "net/FrameEncoder.h"

#include "foundation/ToolsMisc.h"
#include "net/FrameSplitter.h"

#include <initializer_list>

QByteArray EncodeFrame(const QByteArray &payload, bool compress)
{
    const QByteArrayView marker(FrameSplitter::Marker, FrameSplitter::MarkerSize);
    QByteArray frame = payload;
    if (compress) {
        // The receiver splits at every marker: a compressed body that happens to
        // contain one is made again at another level, which changes its bytes.
        for (const int level : {2, 1, 3}) {
            frame = payload;
            CompressStream(frame, level);
            if (!frame.contains(marker))
                break;
        }
    }
    frame.append(marker);
    return frame;
}
