#pragma once

// The format readers behind the probe. Each checks its signature, checks that the bytes it
// needs are there, reads its fields and returns; nothing when the header is not what the
// format's published layout says. Readers never read past the end of the file.

#include "ByteSource.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace sorvane {

struct FoundSize {
    int width = 0;
    int height = 0;
    // False for an image a browser sizes by its container (an SVG with only a viewBox): 0 x 0.
    bool intrinsic = true;
};

using MaybeSize = std::optional<FoundSize>;

MaybeSize readGif(ByteSource &src);
// Follows the segment chain from FF D8; a file without it, or with a broken chain, gets the
// plain byte scan.
MaybeSize readJpeg(ByteSource &src);
MaybeSize readPng(ByteSource &src);
MaybeSize readWebp(ByteSource &src);
// AVIF and HEIF; isAvif tells which the ftyp brands name (nothing: no such brand).
std::optional<bool> isoBmffImageIsAvif(ByteSource &src);
// The header of the ISO-BMFF box at pos (ISO/IEC 14496-12, 4.2), as AVIF, HEIF and the JPEG XL
// container have it: its first bytes (the type at bytes + 4), its size as written (0: to the end
// of the file; the 64-bit size where the 32-bit one is 1) and the length of the header. Nothing
// when the file ends inside the header. The size is not checked against the file.
struct BoxHeader {
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    std::int64_t length = 8;

    // A size that holds the header and, from pos, stays within what a file offset can say.
    bool sizeFits(std::int64_t pos) const
    {
        return size >= uint64_t(length) && size <= uint64_t(std::numeric_limits<std::int64_t>::max() - pos);
    }
};
std::optional<BoxHeader> readBoxHeader(ByteSource &src, std::int64_t pos);
MaybeSize readHeif(ByteSource &src);
MaybeSize readJxl(ByteSource &src);
// SVG text, or a gzip file (SVGZ). Unlike the other readers, readSvg needs Qt.
bool looksLikeSvg(ByteSource &src);
MaybeSize readSvg(ByteSource &src);
MaybeSize readBmp(ByteSource &src);
MaybeSize readIco(ByteSource &src);

namespace bytes {

inline uint16_t be16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

inline uint32_t be32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[1] << 8 | p[0]);
}

inline uint32_t le24(const uint8_t *p)
{
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

inline uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[3]) << 24 | le24(p);
}

inline bool equal(const uint8_t *p, const char *text, int count)
{
    for (int i = 0; i < count; ++i) {
        if (p[i] != uint8_t(text[i]))
            return false;
    }
    return true;
}

// White space as XML has it.
inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool startsWith(ByteSource &src, const char *signature, int count)
{
    const uint8_t *b = src.at(0, count);
    return b && equal(b, signature, count);
}

// A size from 32-bit fields, nothing when a side is 0 or does not fit the probe's int.
inline MaybeSize size(uint64_t width, uint64_t height)
{
    constexpr uint64_t Max = 0x7FFFFFFF;
    if (width == 0 || height == 0 || width > Max || height > Max)
        return std::nullopt;
    return FoundSize{int(width), int(height)};
}

} // namespace bytes

} // namespace sorvane
