// GIF (GIF89a, section 18, Logical Screen Descriptor): the logical screen's width
// and height, little-endian, at bytes 6 to 9.
#include "ImageReaders.h"

namespace sorvane {

MaybeSize readGif(ByteSource &src)
{
    const uint8_t *b = src.at(0, 10);
    if (!b || !bytes::equal(b, "GIF", 3))
        return std::nullopt;
    return FoundSize{b[6] + 256 * b[7], b[8] + 256 * b[9]};
}

} // namespace sorvane
