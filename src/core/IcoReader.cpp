// ICO and CUR (the icon resource directory: reserved 0, type 1 or 2, entry count, then 16-byte
// entries whose width and height bytes say 0 for 256). A browser shows the largest entry.
#include "ImageReaders.h"

namespace sorvane {

namespace {

// The directory fits the first window up to 255 entries; real icons hold a dozen or so.
constexpr int MaxEntries = (ByteSource::WindowSize - 6) / 16;

int side(uint8_t byte)
{
    return byte == 0 ? 256 : byte;
}

} // namespace

MaybeSize readIco(ByteSource &src)
{
    const uint8_t *head = src.at(0, 6);
    if (!head || bytes::le16(head) != 0 || (bytes::le16(head + 2) != 1 && bytes::le16(head + 2) != 2))
        return std::nullopt;
    const int count = bytes::le16(head + 4);
    if (count == 0 || count > MaxEntries)
        return std::nullopt;
    const uint8_t *entries = src.at(6, std::int64_t(count) * 16);
    if (!entries)
        return std::nullopt;
    const uint32_t directoryEnd = 6 + uint32_t(count) * 16;
    FoundSize best;
    for (int i = 0; i < count; ++i) {
        const uint8_t *e = entries + i * 16;
        // Reserved byte 0, some image data, and that data after the directory: a random file
        // that starts 00 00 01 00 fails here.
        if (e[3] != 0 || bytes::le32(e + 8) == 0 || bytes::le32(e + 12) < directoryEnd)
            return std::nullopt;
        const FoundSize entry{side(e[0]), side(e[1])};
        if (std::int64_t(entry.width) * entry.height > std::int64_t(best.width) * best.height)
            best = entry;
    }
    return best;
}

} // namespace sorvane
