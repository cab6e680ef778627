// WebP (RFC 9649): a RIFF "WEBP" file whose first chunk is a lossy "VP8 " frame (RFC 6386, 9.1:
// 14-bit sides after the start code 9D 01 2A; the two scale bits only stretch the output and a
// browser ignores them), a lossless "VP8L" bitstream (14-bit sides minus one, packed after the
// signature byte 2F) or an extended "VP8X" header (24-bit canvas sides minus one).
#include "ImageReaders.h"

namespace sorvane {

namespace {

MaybeSize lossy(const uint8_t *chunk)
{
    const uint8_t *frame = chunk + 8;
    if ((frame[0] & 1) != 0 || !bytes::equal(frame + 3, "\x9D\x01\x2A", 3)) // a key frame
        return std::nullopt;
    return bytes::size(bytes::le16(frame + 6) & 0x3FFF, bytes::le16(frame + 8) & 0x3FFF);
}

MaybeSize lossless(const uint8_t *chunk)
{
    const uint8_t *stream = chunk + 8;
    if (stream[0] != 0x2F)
        return std::nullopt;
    const uint32_t bits = bytes::le32(stream + 1);
    if (bits >> 29 != 0) // version
        return std::nullopt;
    return bytes::size((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
}

MaybeSize extended(const uint8_t *chunk)
{
    const uint8_t *header = chunk + 8;
    return bytes::size(bytes::le24(header + 4) + 1, bytes::le24(header + 7) + 1);
}

} // namespace

MaybeSize readWebp(ByteSource &src)
{
    const uint8_t *b = src.at(0, 20);
    if (!b || !bytes::equal(b, "RIFF", 4) || !bytes::equal(b + 8, "WEBP", 4))
        return std::nullopt;
    const uint32_t length = bytes::le32(b + 16);
    const bool vp8 = bytes::equal(b + 12, "VP8 ", 4);
    const bool vp8l = bytes::equal(b + 12, "VP8L", 4);
    const bool vp8x = bytes::equal(b + 12, "VP8X", 4);
    const uint8_t *chunk = vp8l ? src.at(12, 13) : src.at(12, 18);
    if (!chunk)
        return std::nullopt;
    if (vp8 && length >= 10)
        return lossy(chunk);
    if (vp8l && length >= 5)
        return lossless(chunk);
    if (vp8x && length >= 10)
        return extended(chunk);
    return std::nullopt;
}

} // namespace sorvane
