#pragma once

#include "ImageContent.h"
#include "Paths.h"

#include <QByteArray>
#include <QString>

namespace sorvane {

// The word the logs, the link rule and `sorvane-cli probe` use for a kind: "GIF", "JPG",
// "Unknown", "EnptyFile" (the spelling the logs have always had), "PNG", "WEBP", "AVIF", "HEIC",
// "JXL", "SVG", "BMP", "ICO".
QString kindWord(ImageKind kind);

// Kind and pixel size of the image at JoinPath(fileName, folder), GIF and JPEG only. The reader
// is chosen by the name: ".gif" or ".GIF" anywhere in it picks the GIF reader, anything else the
// JPEG reader (which falls back to a plain byte scan when the file is no well-formed JPEG).
// Missing and empty files are EmptyFile. This is the probe of both jobs while the option for all
// formats is off.
ProbeResult ProbeImage(const QString &fileName, const QString &folder);

// Kind and pixel size of the image at path, the format told by the file's first bytes whatever
// its name: GIF, JPEG, PNG/APNG, WebP, AVIF, HEIC/HEIF, JPEG XL, SVG/SVGZ, BMP, ICO/CUR. Sizes
// are as a browser shows the image (EXIF, irot and JPEG XL orientations that turn it by a
// quarter swap the sides; an SVG's size is in CSS px and may be 0; an SVG without an intrinsic
// size is noIntrinsicSize). A file with no known signature, or whose
// header is truncated or malformed, is Unknown with 0 x 0 and fileExists set; a missing path or
// a folder is EmptyFile with fileExists clear, an empty file EmptyFile with fileExists set.
// Each reader costs a few positioned reads of at most a few KB, with the larger bounds stated
// where a format needs them (a JPEG's segment walk, HEIF's item tables, SVG text).
ProbeResult ProbeImageContent(const QString &path);
// The same for a path already in the file system's own bytes (QFile::encodeName; UTF-8 on
// Windows), as a command line gives it: a run over thousands of names spares two conversions each.
ProbeResult ProbeImageContent(const QByteArray &encodedPath);

bool ReadGifSize(const QString &path, int &width, int &height);
bool ReadJpegSize(const QString &path, int &width, int &height);

} // namespace sorvane
