#pragma once

// The probe by content without Qt: what `sorvane-cli probe` needs before it knows whether it
// must load the rest of the program.

#include <optional>

namespace sorvane {

class ByteSource;
class ReadOnlyFile;
struct FoundSize;

// What the probe found at a path. Gif, Jpg, Unknown and EmptyFile are all that ProbeImage ever
// gives; the other kinds come only from ProbeImageContent.
enum class ImageKind { Gif, Jpg, Unknown, EmptyFile, Png, Webp, Avif, Heic, Jxl, Svg, Bmp, Ico };

// The word for a kind, as kindWord gives it.
const char *kindName(ImageKind kind);

struct ProbeResult {
    ImageKind kind = ImageKind::Unknown;
    int width = 0;
    int height = 0;
    bool jpegSignature = false; // the file starts FF D8, as a JPEG does
    // A file (not a folder) is at the path, even when it is empty, unreadable or no image: lets a
    // job tell "exists but is no image" (kind Unknown or EmptyFile) from "not found".
    bool fileExists = false;
    // An image without a size of its own (an SVG with a viewBox but no width or height): a
    // browser draws it as wide as its container, so no size is to be written for it. Its kind
    // is Svg, its size 0 x 0.
    bool noIntrinsicSize = false;
};

using SvgSizeReader = std::optional<FoundSize> (*)(ByteSource &);

// ProbeImageContent on an opened file, with the SVG reader given (readSvg). Without one, nothing
// when the file looks like an SVG: only the caller that has the reader can tell its size.
std::optional<ProbeResult> probeFileContent(ReadOnlyFile &file, SvgSizeReader readSvg);

} // namespace sorvane
