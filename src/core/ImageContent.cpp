/*
 * Tells an image's format from its first bytes, whatever the file is called, and has the matching
 * reader find the size. probeFileContent settles missing, unreadable and empty files first, then
 * hands the bytes to readByContent, which tries the signatures in turn and pairs the format with
 * the reader's answer. The SVG reader is supplied by the caller; when a file looks like SVG and
 * there is none, the result is nullopt, which differs from a result of kind Unknown.
 */
#include "ImageContent.h"

#include "ImageReaders.h"

namespace sorvane {

namespace {

// By content, most headers are within the first KB (copying more out of the page cache is a
// measurable part of a probe); a reader that needs more reads on.
constexpr std::int64_t ContentHead = 1024;

using bytes::startsWith;

bool isWebp(ByteSource &src)
{
    const uint8_t *b = src.at(0, 12);
    return b && bytes::equal(b, "RIFF", 4) && bytes::equal(b + 8, "WEBP", 4);
}

bool isJxl(ByteSource &src)
{
    // The lengths are passed explicitly because these signatures contain zero bytes, which would
    // end a C string.
    return startsWith(src, "\xFF\x0A", 2) || startsWith(src, "\0\0\0\x0CJXL \r\n\x87\n", 12);
}

bool isIco(ByteSource &src)
{
    return startsWith(src, "\0\0\1\0", 4) || startsWith(src, "\0\0\2\0", 4);
}

// An empty size means the signature matched but the reader found no usable size.
struct ContentSize {
    ImageKind kind;
    MaybeSize size;
};

// The format told by the first bytes, and its reader's answer; nothing for an SVG without its
// reader.
std::optional<ContentSize> readByContent(ByteSource &src, SvgSizeReader readSvg)
{
    if (startsWith(src, "GIF87a", 6) || startsWith(src, "GIF89a", 6))
        return ContentSize{ImageKind::Gif, readGif(src)};
    if (startsWith(src, "\xFF\xD8\xFF", 3))
        return ContentSize{ImageKind::Jpg, readJpeg(src)};
    if (startsWith(src, "\x89PNG", 4))
        return ContentSize{ImageKind::Png, readPng(src)};
    if (isWebp(src))
        return ContentSize{ImageKind::Webp, readWebp(src)};
    // The test is whether there is an answer at all: false is an answer too, and means HEIC.
    if (const std::optional<bool> avif = isoBmffImageIsAvif(src))
        return ContentSize{*avif ? ImageKind::Avif : ImageKind::Heic, readHeif(src)};
    if (isJxl(src))
        return ContentSize{ImageKind::Jxl, readJxl(src)};
    if (startsWith(src, "BM", 2))
        return ContentSize{ImageKind::Bmp, readBmp(src)};
    if (isIco(src))
        return ContentSize{ImageKind::Ico, readIco(src)};
    // Tried last because it is the loosest test: any text starting with < passes, and so does any
    // gzip data.
    if (looksLikeSvg(src)) {
        if (!readSvg)
            return std::nullopt;
        return ContentSize{ImageKind::Svg, readSvg(src)};
    }
    return ContentSize{ImageKind::Unknown, std::nullopt};
}

} // namespace

const char *kindName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Gif:
        return "GIF";
    case ImageKind::Jpg:
        return "JPG";
    case ImageKind::Unknown:
        return "Unknown";
    case ImageKind::EmptyFile:
        return "EnptyFile"; // the word the logs have always used
    case ImageKind::Png:
        return "PNG";
    case ImageKind::Webp:
        return "WEBP";
    case ImageKind::Avif:
        return "AVIF";
    case ImageKind::Heic:
        return "HEIC";
    case ImageKind::Jxl:
        return "JXL";
    case ImageKind::Svg:
        return "SVG";
    case ImageKind::Bmp:
        return "BMP";
    case ImageKind::Ico:
        return "ICO";
    }
    // Reached only by a value outside the enumerators; with no default in the switch, a compiler
    // can warn when a new kind is left out.
    return "Unknown";
}

bool looksLikeSvg(ByteSource &src)
{
    using bytes::isSpace;
    const uint8_t *b = src.at(0, 2);
    // The gzip signature, as a compressed SVG has it; the content is not unpacked here, so the SVG
    // reader has to decide.
    if (b && b[0] == 0x1F && b[1] == 0x8B)
        return true;
    // UTF-16: the byte-order mark, then '<' or a space as a 16-bit unit.
    if (b && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const uint8_t *u = src.at(2, 2);
        // Puts the unit together in the order the mark gives: FF FE 3C 00 and FE FF 00 3C both
        // yield 0x3C, '<'. It is -1 when the file ends before a whole unit.
        const int c = !u ? -1 : b[0] == 0xFF ? u[1] << 8 | u[0] : u[0] << 8 | u[1];
        // The bound comes before the cast to char, which would cut a unit such as 0x2020 down to
        // 0x20, a space.
        return c == '<' || (c >= 0 && c < 0x80 && isSpace(char(c)));
    }
    // Skips white space, and the bytes of a UTF-8 mark in the first three places, until a '<'. Any
    // other byte, the end of the file or 64 bytes without a '<' means no.
    for (std::int64_t i = 0; i < 64; ++i) {
        const uint8_t *c = src.at(i, 1);
        if (!c)
            return false;
        if (*c == '<')
            return true;
        if (!isSpace(char(*c)) && !(i < 3 && (*c == 0xEF || *c == 0xBB || *c == 0xBF)))
            return false;
    }
    return false;
}

std::optional<ProbeResult> probeFileContent(ReadOnlyFile &file, SvgSizeReader readSvg)
{
    if (file.state() == ReadOnlyFile::State::Missing)
        return ProbeResult{ImageKind::EmptyFile, 0, 0};
    if (file.state() == ReadOnlyFile::State::Unreadable)
        return ProbeResult{ImageKind::Unknown, 0, 0, false, true};

    ByteSource src(file, ContentHead);
    ProbeResult result;
    result.fileExists = !src.unreadable();
    if (src.isEmpty()) {
        result.kind = ImageKind::EmptyFile;
        return result;
    }
    // Set from two bytes, where readByContent asks for three, so it can be true for a file that is
    // not recognised as JPEG.
    result.jpegSignature = startsWith(src, "\xFF\xD8", 2);
    const std::optional<ContentSize> found = readByContent(src, readSvg);
    if (!found)
        return std::nullopt;
    // A recognised format without a size is not reported as that kind: the result keeps its
    // initial kind, with jpegSignature and fileExists already set.
    if (!found->size)
        return result;
    result.kind = found->kind;
    result.width = found->size->width;
    result.height = found->size->height;
    result.noIntrinsicSize = !found->size->intrinsic;
    return result;
}

} // namespace sorvane
