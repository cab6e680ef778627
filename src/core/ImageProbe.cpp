/*
 * Finds the kind and pixel size of an image file for callers that hold Qt paths. ProbeImage,
 * ReadGifSize and ReadJpegSize open the file, put a ByteSource over it and run a single reader
 * fixed beforehand, by the name or by the function called. Both ProbeImageContent overloads
 * instead pass the opened file to probeFileContent together with readSvg, and the content decides.
 */
#include "ImageProbe.h"

#include "ByteSource.h"
#include "ImageReaders.h"
#include "ReadOnlyFile.h"

#include <QDir>

namespace sorvane {

namespace {

// A GIF needs its first 10 bytes; a JPEG's frame header is often within the first 4 KB.
constexpr qint64 GifHead = 10;
constexpr qint64 FullWindow = ByteSource::WindowSize;

using bytes::startsWith;

// The SVG reader is there, so the answer always is.
ProbeResult probeContent(ReadOnlyFile &&file)
{
    return *probeFileContent(file, readSvg);
}

} // namespace

QString kindWord(ImageKind kind)
{
    return QLatin1String(kindName(kind));
}

bool ReadGifSize(const QString &path, int &width, int &height)
{
    // Cleared before the first return, so the caller holds 0 x 0 whenever the answer is false.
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

    // Only fileName counts, not the folder, and a mixed-case name such as "a.Gif" goes to the JPEG
    // reader.
    const bool gifName = fileName.contains(u".gif") || fileName.contains(u".GIF");
    ByteSource src(file, gifName ? GifHead : FullWindow);
    ProbeResult result;
    result.fileExists = !src.unreadable();
    if (src.isEmpty()) {
        result.kind = ImageKind::EmptyFile;
        return result;
    }
    // Stays false under a GIF name even when the bytes are FF D8; no second reader is tried, so
    // that file ends as Unknown.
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
    // The unnamed file object lasts until the call has returned, and the result holds plain values
    // only.
    return probeContent(ReadOnlyFile(path));
}

ProbeResult ProbeImageContent(const QByteArray &encodedPath)
{
    return probeContent(ReadOnlyFile(encodedPath.constData()));
}

#ifndef _WIN32
// The QString face of the file lives with its only callers: the file itself needs no Qt.
ReadOnlyFile::ReadOnlyFile(const QString &path)
    : ReadOnlyFile(nativeName(path).constData())
{
}
#endif

} // namespace sorvane
