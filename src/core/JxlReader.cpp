// JPEG XL (ISO/IEC 18181-1, A.2 SizeHeader and A.6 ImageMetadata; 18181-2 for the box
// container): the codestream starts FF 0A, bit-packed from the least significant bit. A
// container holds it in a jxlc box, or split over jxlp boxes whose first holds the headers.
// Orientations 5 to 8 are shown turned by a quarter.
#include "ImageReaders.h"

#include <algorithm>
#include <limits>
#include <string>

namespace sorvane {

namespace {

// The headers take at most 2 + 17 bytes; this leaves room for whatever the container says.
constexpr std::int64_t HeaderBytes = 64;
constexpr int MaxBoxes = 16;

class BitReader
{
public:
    BitReader(const uint8_t *data, std::int64_t size)
        : m_data(data), m_bits(size * 8)
    {
    }

    // Nothing when the bytes end first.
    std::optional<uint32_t> bits(int count)
    {
        if (m_pos + count > m_bits)
            return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++m_pos)
            value |= uint32_t((m_data[m_pos / 8] >> (m_pos % 8)) & 1) << i;
        return value;
    }

    // U32(1 + u(9), 1 + u(13), 1 + u(18), 1 + u(30)), the distribution of the sides.
    std::optional<uint32_t> side()
    {
        static constexpr int Widths[] = {9, 13, 18, 30};
        const auto selector = bits(2);
        const auto value = selector ? bits(Widths[*selector]) : std::nullopt;
        if (!value)
            return std::nullopt;
        return *value + 1;
    }

private:
    const uint8_t *m_data;
    std::int64_t m_bits;
    std::int64_t m_pos = 0;
};

std::optional<uint32_t> sideOf(BitReader &in, bool small)
{
    if (!small)
        return in.side();
    const auto eighths = in.bits(5);
    if (!eighths)
        return std::nullopt;
    return (*eighths + 1) * 8;
}

MaybeSize fromCodestream(const uint8_t *p, std::int64_t size)
{
    if (size < 2 || p[0] != 0xFF || p[1] != 0x0A)
        return std::nullopt;
    BitReader in(p + 2, size - 2);
    const auto small = in.bits(1);
    const auto height = small ? sideOf(in, *small) : std::nullopt;
    const auto ratio = height ? in.bits(3) : std::nullopt;
    if (!ratio)
        return std::nullopt;
    static constexpr uint32_t Ratios[8][2] = {{0, 0}, {1, 1}, {12, 10}, {4, 3}, {3, 2}, {16, 9}, {5, 4}, {2, 1}};
    std::optional<uint64_t> width;
    if (*ratio != 0)
        width = uint64_t(*height) * Ratios[*ratio][0] / Ratios[*ratio][1];
    else if (const auto side = sideOf(in, *small))
        width = *side;
    if (!width)
        return std::nullopt;
    const auto allDefault = in.bits(1);
    const auto extraFields = allDefault && !*allDefault ? in.bits(1) : std::optional<uint32_t>(0);
    const auto orientation = extraFields && *extraFields ? in.bits(3) : std::optional<uint32_t>(0);
    if (!allDefault || !extraFields || !orientation)
        return std::nullopt;
    if (*orientation + 1 >= 5)
        return bytes::size(*height, *width);
    return bytes::size(*width, *height);
}

MaybeSize fromContainer(ByteSource &src)
{
    std::int64_t pos = 12; // after the signature box
    for (int i = 0; i < MaxBoxes; ++i) {
        const std::optional<BoxHeader> box = readBoxHeader(src, pos);
        if (!box)
            return std::nullopt;
        const bool toEnd = box->size == 0;
        if (!toEnd && !box->sizeFits(pos))
            return std::nullopt;
        const uint8_t *h = box->bytes;
        const uint64_t size = box->size;
        const std::int64_t header = box->length;
        const std::int64_t body = pos + header;
        const std::int64_t bodySize = toEnd ? HeaderBytes : std::int64_t(size) - header;
        if (bytes::equal(h + 4, "jxlc", 4) || bytes::equal(h + 4, "jxlp", 4)) {
            const std::int64_t skip = bytes::equal(h + 4, "jxlp", 4) ? 4 : 0; // the part's index
            const std::string stream = src.read(body + skip, std::min(HeaderBytes, bodySize - skip));
            return fromCodestream(reinterpret_cast<const uint8_t *>(stream.data()), std::int64_t(stream.size()));
        }
        if (toEnd)
            return std::nullopt;
        pos += std::int64_t(size);
    }
    return std::nullopt;
}

} // namespace

MaybeSize readJxl(ByteSource &src)
{
    static constexpr char Signature[] = "\0\0\0\x0CJXL \r\n\x87\n";
    const uint8_t *head = src.at(0, 12);
    if (head && bytes::equal(head, Signature, 12))
        return fromContainer(src);
    const std::string stream = src.read(0, HeaderBytes);
    return fromCodestream(reinterpret_cast<const uint8_t *>(stream.data()), std::int64_t(stream.size()));
}

} // namespace sorvane
