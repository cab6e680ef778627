// The image probe on any bytes: the GIF reader, the JPEG segment walk and its fallback scan, and
// the readers chosen by content.
#include "FuzzSupport.h"
#include "core/ImageProbe.h"

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeScratch(QStringLiteral("in.gif"), data, size);
    const QString jpegPath = fuzz::writeScratch(QStringLiteral("in.jpg"), data, size);

    const ProbeResult gif = ProbeImage(QStringLiteral("in.gif"), fuzz::scratchFolder());
    FUZZ_CHECK(gif.width >= 0 && gif.width <= 0xFFFF && gif.height >= 0 && gif.height <= 0xFFFF);
    FUZZ_CHECK((gif.kind == ImageKind::Gif) == (size >= 10 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F'));

    const ProbeResult jpeg = ProbeImage(QStringLiteral("in.jpg"), fuzz::scratchFolder());
    FUZZ_CHECK(jpeg.width >= 0 && jpeg.width <= 0xFFFF && jpeg.height >= 0 && jpeg.height <= 0xFFFF);
    FUZZ_CHECK(jpeg.jpegSignature == (size >= 2 && data[0] == 0xFF && data[1] == 0xD8));
    FUZZ_CHECK((jpeg.kind == ImageKind::EmptyFile) == (size == 0));

    // The path readers agree with the probe.
    int width = -1;
    int height = -1;
    const bool found = ReadJpegSize(jpegPath, width, height);
    FUZZ_CHECK(found == (jpeg.kind == ImageKind::Jpg) && width == jpeg.width && height == jpeg.height);

    const ProbeResult content = ProbeImageContent(jpegPath);
    FUZZ_CHECK(content.fileExists && content.width >= 0 && content.height >= 0);
    FUZZ_CHECK((content.kind == ImageKind::EmptyFile) == (size == 0));
    FUZZ_CHECK(content.kind != ImageKind::Unknown || (content.width == 0 && content.height == 0));
    // Only an SVG may lack an intrinsic size, and then it has none at all.
    FUZZ_CHECK(!content.noIntrinsicSize || (content.kind == ImageKind::Svg && content.width == 0 && content.height == 0));
    return 0;
}
