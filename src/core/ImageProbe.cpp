#include "ImageProbe.h"

#include "ByteSource.h"
#include "ImageReaders.h"
#include "ReadOnlyFile.h"

#include <QDir>

namespace sorvane {

namespace {

// A GIF needs its first 10 bytes; a JPEG's frame header is often within the first 4 KB. By
// content, most headers are within the first KB (copying more out of the page cache is a
// measurable part of a probe); a reader that needs more reads on.
constexpr qint64 GifHead = 10;
constexpr qint64 FullWindow = ByteSource::WindowSize;
constexpr qint64 ContentHead = 1024;

bool startsWith(ByteSource &src, const char *signature, int count)
{
    const uint8_t *b = src.at(0, count);
    return b && bytes::equal(b, signature, count);
}

bool isWebp(ByteSource &src)
{
    const uint8_t *b = src.at(0, 12);
    return b && bytes::equal(b, "RIFF", 4) && bytes::equal(b + 8, "WEBP", 4);
}

bool isJxl(ByteSource &src)
{
    return startsWith(src, "\xFF\x0A", 2) || startsWith(src, "\0\0\0\x0CJXL \r\n\x87\n", 12);
}

bool isIco(ByteSource &src)
{
    return startsWith(src, "\0\0\1\0", 4) || startsWith(src, "\0\0\2\0", 4);
}

// The format told by the first bytes, and its reader's answer.
std::pair<ImageKind, MaybeSize> readByContent(ByteSource &src)
{
    if (startsWith(src, "GIF87a", 6) || startsWith(src, "GIF89a", 6))
        return {ImageKind::Gif, readGif(src)};
    if (startsWith(src, "\xFF\xD8\xFF", 3))
        return {ImageKind::Jpg, readJpeg(src)};
    if (startsWith(src, "\x89PNG", 4))
        return {ImageKind::Png, readPng(src)};
    if (isWebp(src))
        return {ImageKind::Webp, readWebp(src)};
    if (const std::optional<bool> avif = isoBmffImageIsAvif(src))
        return {*avif ? ImageKind::Avif : ImageKind::Heic, readHeif(src)};
    if (isJxl(src))
        return {ImageKind::Jxl, readJxl(src)};
    if (startsWith(src, "BM", 2))
        return {ImageKind::Bmp, readBmp(src)};
    if (isIco(src))
        return {ImageKind::Ico, readIco(src)};
    if (looksLikeSvg(src))
        return {ImageKind::Svg, readSvg(src)};
    return {ImageKind::Unknown, std::nullopt};
}

ProbeResult probeContent(ReadOnlyFile &&file)
{
    if (file.state() == ReadOnlyFile::State::Missing)
        return {ImageKind::EmptyFile, 0, 0};
    if (file.state() == ReadOnlyFile::State::Unreadable)
        return {ImageKind::Unknown, 0, 0, false, true};

    ByteSource src(file, ContentHead);
    ProbeResult result;
    result.fileExists = !src.unreadable();
    if (src.isEmpty()) {
        result.kind = ImageKind::EmptyFile;
        return result;
    }
    result.jpegSignature = startsWith(src, "\xFF\xD8", 2);
    const auto [kind, size] = readByContent(src);
    if (!size)
        return result;
    result.kind = kind;
    result.width = size->width;
    result.height = size->height;
    result.noIntrinsicSize = !size->intrinsic;
    return result;
}

} // namespace

QString kindWord(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Gif:
        return QStringLiteral("GIF");
    case ImageKind::Jpg:
        return QStringLiteral("JPG");
    case ImageKind::Unknown:
        return QStringLiteral("Unknown");
    case ImageKind::EmptyFile:
        return QStringLiteral("EnptyFile"); // the word the logs have always used
    case ImageKind::Png:
        return QStringLiteral("PNG");
    case ImageKind::Webp:
        return QStringLiteral("WEBP");
    case ImageKind::Avif:
        return QStringLiteral("AVIF");
    case ImageKind::Heic:
        return QStringLiteral("HEIC");
    case ImageKind::Jxl:
        return QStringLiteral("JXL");
    case ImageKind::Svg:
        return QStringLiteral("SVG");
    case ImageKind::Bmp:
        return QStringLiteral("BMP");
    case ImageKind::Ico:
        return QStringLiteral("ICO");
    }
    return QStringLiteral("Unknown");
}

bool ReadGifSize(const QString &path, int &width, int &height)
{
    width = height = 0;
    ReadOnlyFile file(path);
    if (file.state() != ReadOnlyFile::State::Open)
        return false;
    ByteSource src(file, GifHead);
    const MaybeSize size = readGif(src);
    if (!size)
        return false;
    width = size->width;
    height = size->height;
    return true;
}

bool ReadJpegSize(const QString &path, int &width, int &height)
{
    width = height = 0;
    ReadOnlyFile file(path);
    if (file.state() != ReadOnlyFile::State::Open)
        return false;
    ByteSource src(file, FullWindow);
    const MaybeSize size = readJpeg(src);
    if (!size)
        return false;
    width = size->width;
    height = size->height;
    return true;
}

ProbeResult ProbeImage(const QString &fileName, const QString &folder)
{
    ReadOnlyFile file(JoinPath(fileName, folder));
    if (file.state() == ReadOnlyFile::State::Missing)
        return {ImageKind::EmptyFile, 0, 0};
    if (file.state() == ReadOnlyFile::State::Unreadable)
        return {ImageKind::Unknown, 0, 0, false, true};

    const bool gifName = fileName.contains(u".gif") || fileName.contains(u".GIF");
    ByteSource src(file, gifName ? GifHead : FullWindow);
    ProbeResult result;
    result.fileExists = !src.unreadable();
    if (src.isEmpty()) {
        result.kind = ImageKind::EmptyFile;
        return result;
    }
    result.jpegSignature = !gifName && startsWith(src, "\xFF\xD8", 2);
    const MaybeSize size = gifName ? readGif(src) : readJpeg(src);
    result.kind = !size ? ImageKind::Unknown : gifName ? ImageKind::Gif : ImageKind::Jpg;
    if (size) {
        result.width = size->width;
        result.height = size->height;
    }
    return result;
}

ProbeResult ProbeImageContent(const QString &path)
{
    return probeContent(ReadOnlyFile(path));
}

ProbeResult ProbeImageContent(const QByteArray &encodedPath)
{
    return probeContent(ReadOnlyFile(encodedPath));
}

} // namespace sorvane
