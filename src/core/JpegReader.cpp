// JPEG (ITU T.81): the first frame header of the segment chain, sized as EXIF orientation shows
// it; when the chain is broken, a plain byte scan.
#include "ImageReaders.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

namespace {

uint16_t read16(const uint8_t *p, bool littleEndian)
{
    return littleEndian ? bytes::le16(p) : bytes::be16(p);
}

uint32_t read32(const uint8_t *p, bool littleEndian)
{
    return littleEndian ? bytes::le32(p) : bytes::be32(p);
}

bool isFrameMarker(uint8_t marker)
{
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandalone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// EXIF orientation from the IFD0 of an APP1 segment whose body starts at `body`.
int exifOrientation(ByteSource &src, std::int64_t body, std::int64_t length)
{
    static constexpr char ExifId[] = {'E', 'x', 'i', 'f', 0, 0};
    const uint8_t *id = src.at(body, 14);
    if (length < 14 || !id || !std::equal(ExifId, ExifId + 6, id))
        return 0;
    const std::int64_t tiff = body + 6;
    const bool little = id[6] == 'I' && id[7] == 'I';
    if (!little && !(id[6] == 'M' && id[7] == 'M'))
        return 0;
    const std::int64_t ifd = tiff + read32(id + 10, little);
    const std::int64_t end = body + length;
    const uint8_t *countBytes = ifd + 2 <= end ? src.at(ifd, 2) : nullptr;
    if (!countBytes)
        return 0;
    const int count = read16(countBytes, little);
    for (int i = 0; i < count; ++i) {
        const std::int64_t entry = ifd + 2 + std::int64_t(i) * 12;
        const uint8_t *e = entry + 12 <= end ? src.at(entry, 12) : nullptr;
        if (!e)
            return 0;
        if (read16(e, little) == 0x0112)
            return read16(e + 8, little);
    }
    return 0;
}

// Where a walk of the segment chain ended.
struct SegmentWalk {
    enum class End { Frame, NoFrame, Broken } end = End::Broken;
    std::pair<int, int> size;
    // The application segments passed, as [start, end) offsets: metadata (an EXIF thumbnail
    // above all) carries frame headers of its own that are never the image's.
    std::vector<std::pair<std::int64_t, std::int64_t>> appSpans;
};

bool isAppSegment(uint8_t marker)
{
    return marker >= 0xE0 && marker <= 0xEF;
}

// Follows the segment chain (ITU T.81, B.1.1.2: marker, 16-bit length, body) to the first frame
// header. The chain is whole when it reaches the start of scan, the image end, or the file's end
// at a segment boundary without a frame: such a file has no frame of its own.
SegmentWalk walkSegments(ByteSource &src)
{
    // Fill bytes may stand before a marker, but a long run of them is no JPEG: reading on would
    // read the whole of a large file.
    constexpr int MaxFill = 4096;
    // Real files put their frame header behind a handful of segments (8 at most over 1,910 files
    // from Debian) and at most a few MB of metadata; extended XMP comes in 64 KB pieces, so 16 MB
    // of it is 256 segments. A chain of thousands of small segments would cost a read per
    // segment over the whole file, so past either bound (at most 256 reads) the walk gives up as
    // for a broken chain.
    constexpr int MaxSegments = 256;
    constexpr std::int64_t MaxWalkBytes = 16 << 20;
    SegmentWalk walk;
    int orientation = 0;
    int fill = 0;
    int segments = 0;
    std::int64_t pos = 2;
    while (true) {
        if (src.endsAt(pos)) {
            walk.end = SegmentWalk::End::NoFrame;
            return walk;
        }
        const uint8_t *p = src.at(pos, 2);
        if (!p || p[0] != 0xFF)
            return walk;
        if (p[1] == 0xFF) {
            if (++fill > MaxFill)
                return walk;
            ++pos;
            continue;
        }
        fill = 0;
        if (++segments > MaxSegments || pos > MaxWalkBytes)
            return walk;
        const uint8_t marker = p[1];
        if (isStandalone(marker)) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) { // image end or scan data before any frame
            walk.end = SegmentWalk::End::NoFrame;
            return walk;
        }
        const uint8_t *len = src.at(pos + 2, 2);
        if (!len || bytes::be16(len) < 2)
            return walk;
        const std::int64_t length = bytes::be16(len) - 2;
        const std::int64_t body = pos + 4;
        if (isFrameMarker(marker)) {
            const uint8_t *frame = length >= 5 ? src.at(body, 5) : nullptr;
            if (!frame)
                return walk;
            const int height = bytes::be16(frame + 1);
            const int width = bytes::be16(frame + 3);
            walk.end = SegmentWalk::End::Frame;
            // Orientations 5 to 8 are shown turned by a quarter.
            walk.size = orientation >= 5 && orientation <= 8 ? std::pair{height, width} : std::pair{width, height};
            return walk;
        }
        if (isAppSegment(marker))
            walk.appSpans.emplace_back(pos, body + length);
        if (marker == 0xE1 && orientation == 0)
            orientation = exifOrientation(src, body, length);
        pos = body + length;
    }
}

bool insideAny(const std::vector<std::pair<std::int64_t, std::int64_t>> &spans, std::int64_t offset)
{
    return std::any_of(spans.begin(), spans.end(), [offset](const auto &s) { return offset >= s.first && offset < s.second; });
}

// The plain byte scan for files that are not a well-formed JPEG: the first FF C0..C3 within
// 13000 steps (or the file's length, when shorter), a step being one byte, or two when it was FF.
// A candidate inside an application segment is metadata, not the image: the segments the walk
// passed, and in a file that starts as a JPEG those the scan meets beyond where the walk stopped.
std::optional<std::pair<int, int>> scanForFrame(ByteSource &src, std::vector<std::pair<std::int64_t, std::int64_t>> appSpans,
                                                bool startsAsJpeg)
{
    constexpr std::int64_t MaxSteps = 13000;
    const std::string bytes = src.read(0, 2 * MaxSteps + 9);
    const auto n = std::int64_t(bytes.size());
    const std::int64_t steps = std::min(n, MaxSteps); // a short read is the whole file
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    std::int64_t pos = 0;
    for (std::int64_t step = 0; step < steps && pos < n; ++step) {
        if (b[pos++] != 0xFF)
            continue;
        if (pos >= n)
            break;
        const uint8_t code = b[pos++];
        if (startsAsJpeg && isAppSegment(code) && pos + 2 <= n && !insideAny(appSpans, pos - 2))
            appSpans.emplace_back(pos - 2, pos + bytes::be16(b + pos));
        if (code < 0xC0 || code > 0xC3)
            continue;
        const std::int64_t k = pos - 2;
        if (insideAny(appSpans, k))
            continue;
        if (k + 9 > n)
            return std::nullopt;
        return std::pair{int(bytes::be16(b + k + 7)), int(bytes::be16(b + k + 5))};
    }
    return std::nullopt;
}

} // namespace

MaybeSize readJpeg(ByteSource &src)
{
    SegmentWalk walk;
    const uint8_t *soi = src.at(0, 2);
    const bool startsAsJpeg = soi && soi[0] == 0xFF && soi[1] == 0xD8;
    if (startsAsJpeg)
        walk = walkSegments(src);
    if (walk.end == SegmentWalk::End::NoFrame)
        return std::nullopt;
    const std::optional<std::pair<int, int>> size = walk.end == SegmentWalk::End::Frame ? walk.size : scanForFrame(src, walk.appSpans, startsAsJpeg);
    if (!size)
        return std::nullopt;
    return FoundSize{size->first, size->second};
}

} // namespace sorvane
