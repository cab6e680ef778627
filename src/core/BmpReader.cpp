// BMP: the 14-byte file header, then the DIB header whose size tells its kind. The OS/2 core
// header (12 bytes) has unsigned 16-bit sides; BITMAPINFOHEADER and its successors (40, 52, 56,
// 108, 124 bytes) and the OS/2 2.x header (16 to 64 bytes) have signed 32-bit ones, a negative
// height meaning a top-down image of |height| rows.
#include "ImageReaders.h"

namespace sorvane {

namespace {

bool knownHeaderSize(uint32_t size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124
        || (size >= 16 && size <= 64 && size % 4 == 0);
}

} // namespace

MaybeSize readBmp(ByteSource &src)
{
    const uint8_t *b = src.at(0, 18);
    if (!b || !bytes::equal(b, "BM", 2))
        return std::nullopt;
    const uint32_t headerSize = bytes::le32(b + 14);
    if (!knownHeaderSize(headerSize) || !(b = src.at(0, headerSize == 12 ? 22 : 26)))
        return std::nullopt;
    if (headerSize == 12)
        return bytes::size(bytes::le16(b + 18), bytes::le16(b + 20));
    const auto width = int32_t(bytes::le32(b + 18));
    const auto height = int32_t(bytes::le32(b + 22));
    if (width <= 0 || height == INT32_MIN)
        return std::nullopt;
    return bytes::size(uint64_t(width), uint64_t(height < 0 ? -int64_t(height) : height));
}

} // namespace sorvane
