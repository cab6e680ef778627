// AVIF and HEIF (ISO/IEC 14496-12 boxes, ISO/IEC 23008-12 items and properties): the ftyp
// brands say which; the size is the ispe property of the primary item (pitm) found through its
// property associations (ipma into ipco), its sides swapped by an irot of 90 or 270 degrees.
// A clean aperture (clap, 14496-12 12.1.4) is applied as Chromium applies it: only when it is
// whole pixels and starts at the top-left corner; any other crop is ignored and the whole coded
// image is shown (tried with files made by avifenc --crop, at and away from the corner).
#include "ImageReaders.h"

#include <algorithm>
#include <limits>
#include <string>

#include <tuple>
#include <vector>

namespace sorvane {

namespace {

// The meta box of a still image is a few hundred bytes; a HEIC of many grid tiles carries item
// tables of some KB. 256 KB holds thousands of items; a larger meta box is taken as malformed.
constexpr std::int64_t MaxMetaBytes = 256 << 10;
// The meta box follows ftyp in every file written for the web; a few boxes (free, an early
// mdat) may stand between them. Each costs one header read.
constexpr int MaxTopBoxes = 16;
constexpr int MaxChildBoxes = 4096;

constexpr uint32_t fourcc(const char (&t)[5])
{
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

struct Box {
    uint32_t type = 0;
    const uint8_t *body = nullptr;
    std::int64_t size = 0; // of the body
};

// The boxes inside [begin, end), each checked to lie within it.
std::vector<Box> children(const uint8_t *begin, const uint8_t *end)
{
    std::vector<Box> boxes;
    const uint8_t *p = begin;
    while (end - p >= 8 && int(boxes.size()) < MaxChildBoxes) {
        uint64_t size = bytes::be32(p);
        std::int64_t header = 8;
        if (size == 1) {
            if (end - p < 16)
                return {};
            size = uint64_t(bytes::be32(p + 8)) << 32 | bytes::be32(p + 12);
            header = 16;
        } else if (size == 0) {
            size = uint64_t(end - p);
        }
        if (size < uint64_t(header) || size > uint64_t(end - p))
            return {}; // a box running past its parent: malformed
        boxes.push_back({bytes::be32(p + 4), p + header, std::int64_t(size) - header});
        p += size;
    }
    return boxes;
}

const Box *find(const std::vector<Box> &boxes, uint32_t type)
{
    for (const Box &box : boxes) {
        if (box.type == type)
            return &box;
    }
    return nullptr;
}

std::optional<uint32_t> primaryItem(const Box &pitm)
{
    if (pitm.size < 6)
        return std::nullopt;
    const uint8_t version = pitm.body[0];
    if (version == 0)
        return bytes::be16(pitm.body + 4);
    if (pitm.size < 8)
        return std::nullopt;
    return bytes::be32(pitm.body + 4);
}

// The 1-based ipco indices associated with item, in their order.
std::vector<int> associations(const Box &ipma, uint32_t item)
{
    if (ipma.size < 8)
        return {};
    const uint8_t version = ipma.body[0];
    const bool wideIndex = ipma.body[3] & 1;
    const uint8_t *p = ipma.body + 8;
    const uint8_t *end = ipma.body + ipma.size;
    for (uint32_t entry = 0, count = bytes::be32(ipma.body + 4); entry < count; ++entry) {
        const int idBytes = version < 1 ? 2 : 4;
        if (end - p < idBytes + 1)
            return {};
        const uint32_t id = idBytes == 2 ? bytes::be16(p) : bytes::be32(p);
        const int n = p[idBytes];
        p += idBytes + 1;
        const int indexBytes = wideIndex ? 2 : 1;
        if (end - p < std::int64_t(n) * indexBytes)
            return {};
        if (id != item) {
            p += n * indexBytes;
            continue;
        }
        std::vector<int> indices;
        for (int i = 0; i < n; ++i, p += indexBytes)
            indices.push_back(wideIndex ? bytes::be16(p) & 0x7FFF : p[0] & 0x7F);
        return indices;
    }
    return {};
}

// The clean aperture's size when Chromium would crop to it.
std::optional<FoundSize> topLeftAperture(FoundSize coded, const Box &clap)
{
    if (clap.size < 32)
        return std::nullopt;
    int64_t f[8];
    for (int i = 0; i < 8; ++i)
        f[i] = i % 2 ? int64_t(bytes::be32(clap.body + i * 4)) : int64_t(int32_t(bytes::be32(clap.body + i * 4)));
    const auto [wN, wD, hN, hD, xN, xD, yN, yD] = std::tuple{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
    if (wD <= 0 || hD <= 0 || xD <= 0 || yD <= 0 || wN <= 0 || hN <= 0 || wN % wD != 0 || hN % hD != 0)
        return std::nullopt;
    const int64_t width = wN / wD;
    const int64_t height = hN / hD;
    if (width > coded.width || height > coded.height)
        return std::nullopt;
    // The offsets are of the aperture's centre from the image's: the left edge is at
    // x + (W - w) / 2, which is 0 when 2x + W - w is.
    const bool left = 2 * xN + (coded.width - width) * xD == 0;
    const bool top = 2 * yN + (coded.height - height) * yD == 0;
    if (!left || !top)
        return std::nullopt;
    return FoundSize{int(width), int(height)};
}

MaybeSize primarySize(const uint8_t *meta, std::int64_t metaSize)
{
    if (metaSize < 4)
        return std::nullopt;
    const std::vector<Box> boxes = children(meta + 4, meta + metaSize); // meta is a full box
    const Box *pitm = find(boxes, fourcc("pitm"));
    const Box *iprp = find(boxes, fourcc("iprp"));
    const std::optional<uint32_t> item = pitm ? primaryItem(*pitm) : std::nullopt;
    if (!item || !iprp)
        return std::nullopt;
    const std::vector<Box> properties = children(iprp->body, iprp->body + iprp->size);
    const Box *ipco = find(properties, fourcc("ipco"));
    if (!ipco)
        return std::nullopt;
    const std::vector<Box> items = children(ipco->body, ipco->body + ipco->size);
    std::vector<int> indices;
    for (const Box &box : properties) {
        if (box.type == fourcc("ipma") && indices.empty())
            indices = associations(box, *item);
    }
    MaybeSize size;
    const Box *clap = nullptr;
    bool quarterTurn = false;
    for (int index : indices) {
        if (index < 1 || index > int(items.size()))
            return std::nullopt;
        const Box &property = items[size_t(index - 1)];
        if (property.type == fourcc("ispe") && property.size >= 12 && !size)
            size = bytes::size(bytes::be32(property.body + 4), bytes::be32(property.body + 8));
        else if (property.type == fourcc("irot") && property.size >= 1)
            quarterTurn = (property.body[0] & 3) % 2 == 1; // 90 or 270 degrees
        else if (property.type == fourcc("clap"))
            clap = &property;
    }
    if (!size)
        return std::nullopt;
    FoundSize shown = *size;
    if (clap)
        shown = topLeftAperture(shown, *clap).value_or(shown);
    if (quarterTurn)
        std::swap(shown.width, shown.height);
    return shown;
}

bool hasBrand(const uint8_t *ftyp, std::int64_t size, uint32_t brand)
{
    if (size < 8)
        return false;
    if (bytes::be32(ftyp) == brand)
        return true;
    for (std::int64_t i = 8; i + 4 <= size; i += 4) {
        if (bytes::be32(ftyp + i) == brand)
            return true;
    }
    return false;
}

} // namespace

std::optional<bool> isoBmffImageIsAvif(ByteSource &src)
{
    const uint8_t *head = src.at(0, 8);
    if (!head || !bytes::equal(head + 4, "ftyp", 4))
        return std::nullopt;
    const std::int64_t size = bytes::be32(head) - 8;
    const uint8_t *ftyp = size >= 8 && size <= 1024 ? src.at(8, size) : nullptr;
    if (!ftyp)
        return std::nullopt;
    if (hasBrand(ftyp, size, fourcc("avif")) || hasBrand(ftyp, size, fourcc("avis")))
        return true;
    for (uint32_t brand : {fourcc("heic"), fourcc("heix"), fourcc("mif1"), fourcc("msf1")}) {
        if (hasBrand(ftyp, size, brand))
            return false;
    }
    return std::nullopt;
}

std::optional<BoxHeader> readBoxHeader(ByteSource &src, std::int64_t pos)
{
    const uint8_t *h = src.at(pos, 16);
    if (!h)
        h = src.at(pos, 8);
    if (!h)
        return std::nullopt;
    const uint64_t size = bytes::be32(h);
    if (size != 1)
        return BoxHeader{h, size, 8};
    const uint8_t *large = src.at(pos, 16);
    if (!large)
        return std::nullopt;
    return BoxHeader{h, uint64_t(bytes::be32(large + 8)) << 32 | bytes::be32(large + 12), 16};
}

MaybeSize readHeif(ByteSource &src)
{
    std::int64_t pos = 0;
    for (int i = 0; i < MaxTopBoxes; ++i) {
        const std::optional<BoxHeader> box = readBoxHeader(src, pos);
        if (!box)
            return std::nullopt;
        if (!box->sizeFits(pos))
            return std::nullopt; // size 0 (to the end) can only be the last box, never meta here
        const uint8_t *h = box->bytes;
        const uint64_t size = box->size;
        const std::int64_t header = box->length;
        if (bytes::equal(h + 4, "meta", 4)) {
            if (size > uint64_t(MaxMetaBytes))
                return std::nullopt;
            const std::string meta = src.read(pos + header, std::int64_t(size) - header);
            if (std::int64_t(meta.size()) != std::int64_t(size) - header)
                return std::nullopt;
            return primarySize(reinterpret_cast<const uint8_t *>(meta.data()), std::int64_t(meta.size()));
        }
        pos += std::int64_t(size);
    }
    return std::nullopt;
}

} // namespace sorvane
