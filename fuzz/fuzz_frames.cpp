// The frame receive path: bytes from a peer in chunks of any size. The first byte
// switches compression on (bit 0) and shapes the chunk sizes; the frames taken
// out must not depend on how the bytes were cut.
#include "FuzzSupport.h"
#include "net/FrameDecoder.h"

#include <QList>

namespace {

QList<QByteArray> decode(const QByteArray &stream, bool compress, int shape)
{
    FrameDecoder decoder;
    decoder.Compress = compress;
    QList<QByteArray> payloads;
    QByteArray payload;
    for (qsizetype at = 0, n = 0; at < stream.size(); at += n) {
        // shape 0 feeds everything at once; otherwise chunks of 1 to 64 bytes.
        n = shape == 0 ? stream.size() : 1 + (at * 7 + shape) % 64;
        decoder.append(QByteArrayView(stream).sliced(at, std::min(n, stream.size() - at)));
        while (decoder.next(payload))
            payloads << payload;
    }
    return payloads;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const quint8 flags = in.byte();
    const QByteArray stream = in.rest();
    const bool compress = flags & 1;
    if (decode(stream, compress, 0) != decode(stream, compress, (flags >> 1) + 1))
        fuzz::fail("the frames depend on how the stream was cut");
    return 0;
}
