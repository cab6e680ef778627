// PNG and APNG (PNG, 11.2.2 IHDR; APNG keeps the default image's IHDR as the
// canvas): the IHDR chunk must come first, width and height big-endian, 1 to 2^31 - 1.
#include "ImageReaders.h"

namespace sorvane {

MaybeSize readPng(ByteSource &src)
{
    const uint8_t *b = src.at(0, 24);
    if (!b || !bytes::equal(b, "\x89PNG\r\n\x1A\n", 8))
        return std::nullopt;
    if (bytes::be32(b + 8) != 13 || !bytes::equal(b + 12, "IHDR", 4))
        return std::nullopt;
    return bytes::size(bytes::be32(b + 16), bytes::be32(b + 20));
}

} // namespace sorvane
