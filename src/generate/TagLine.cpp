/*
 * Works out the size an image is shown with and writes its IMG tag line. The size functions apply
 * the box and aspect mode from the settings; their result goes to ImgTagLine(), which leaves the
 * size attributes out when there is none.
 */
#include "TagLine.h"

#include "core/HtmlText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorvane {

namespace {

// ⌊a × b / c⌋ with the product formed exactly and the quotient in floating point.
int scaled(int a, int b, int c)
{
    // Two 32-bit factors always fit in 64 bits. For 100 × 600 / 800 the result is 75. The divisor
    // must not be 0, which AdjustImageSize() sees to; the limits below matter because converting a
    // double outside the int range is undefined.
    const qint64 product = qint64(a) * qint64(b);
    const double quotient = std::floor(double(product) / double(c));
    // A huge box on a thin image can leave the 32 bits a size is written with.
    return static_cast<int>(std::clamp(quotient, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

QString sizeValue(int value, bool quoted)
{
    const QString digits = QString::number(value);
    return quoted ? u'"' + digits + u'"' : digits;
}

} // namespace

ImageSize AdjustImageSize(int width, int height, const TagSettings &settings)
{
    // An image with a zero side keeps its own size, since the ratio modes would divide by it.
    if (!settings.absoluteSize || width == 0 || height == 0)
        return {width, height};
    const int W = settings.boxWidth;
    const int H = settings.boxHeight;
    // Mode 1 fixes the width, 2 the height and 3 the longer side. In mode 3 with a 200 × 50 box,
    // 800 × 600 becomes 200 × 150, so the other side may exceed the box.
    switch (settings.aspectMode) {
    case 1:
        return {W, scaled(W, height, width)};
    case 2:
        return {scaled(H, width, height), H};
    case 3:
        if (width >= height)
            return {W, scaled(W, height, width)};
        return {scaled(H, width, height), H};
    default:
        return {W, H};
    }
}

std::optional<ImageSize> SizeWithoutIntrinsicSize(const TagSettings &settings)
{
    // The ratio modes scale the image's own size, which it does not have.
    if (settings.absoluteSize && settings.aspectMode == 0)
        return ImageSize{settings.boxWidth, settings.boxHeight};
    return std::nullopt;
}

QString ImgTagLine(const QString &fileName, int width, int height, const TagSettings &settings,
                   const QString &altAttr, const QString &borderAttr, const QString &afterTagText)
{
    return ImgTagLine(fileName, ImageSize{width, height}, settings, altAttr, borderAttr, afterTagText);
}

QString ImgTagLine(const QString &fileName, std::optional<ImageSize> size, const TagSettings &settings,
                   const QString &altAttr, const QString &borderAttr, const QString &afterTagText)
{
    const QString name = htmlEscaped(fileName);
    const QString sizeText = !size ? QString()
                                   : u" WIDTH=" + sizeValue(size->width, settings.quotedSizes) + u" HEIGHT="
            + sizeValue(size->height, settings.quotedSizes);
    // The name is escaped for the URL first and for HTML second, so the first step does not touch
    // the entities of the second. The attribute texts are joined without a separator, so each must
    // bring its own leading space.
    QString line = u"<IMG SRC=\"" + settings.imageDirPrefix + htmlEscaped(urlPathEscaped(fileName)) + u'"' + sizeText
        + altAttr + borderAttr + settings.alignAttr + u'>' + afterTagText + u"\r\n";
    if (settings.nameAfterTag)
        line += name + u"\r\n";
    return line;
}

} // namespace sorvane
