#include "SizeFit.h"

#include <cmath>
#include <optional>

namespace sorvane {

namespace {

struct Dimension {
    double value = 0;
    bool percent = false;
};

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// WHATWG HTML, "rules for parsing dimension values": blanks, digits, an optional fraction, then
// a "%" makes it a percentage; whatever follows ("px") is ignored. No digit at all is no size.
std::optional<Dimension> parseDimension(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && isAsciiSpace(text[at]))
        ++at;
    if (at < text.size() && text[at] == u'+')
        ++at;
    if (at >= text.size() || !isDigit(text[at]))
        return std::nullopt;
    Dimension d;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        d.value = d.value * 10 + (text[at].unicode() - u'0');
        if (d.value > 1e9)
            return std::nullopt;
    }
    if (at < text.size() && text[at] == u'.') {
        double scale = 0.1;
        for (++at; at < text.size() && isDigit(text[at]); ++at, scale /= 10)
            d.value += scale * (text[at].unicode() - u'0');
    }
    d.percent = at < text.size() && text[at] == u'%';
    return d;
}

// The tag's larger side is the scaled image's larger side with the least rounding, so the scale
// is taken from it, and the smaller side may be off by less than the one pixel its own rounding
// (up, down or to the nearest) can cost.
bool isProportional(double width, double height, int imageWidth, int imageHeight)
{
    const bool widthLeads = width >= height;
    const double large = widthLeads ? width : height;
    const double small = widthLeads ? height : width;
    const double imageLarge = widthLeads ? imageWidth : imageHeight;
    const double imageSmall = widthLeads ? imageHeight : imageWidth;
    return std::abs(small * imageLarge - imageSmall * large) < imageLarge;
}

} // namespace

SizeFit fitOfSize(WrittenSize written, int imageWidth, int imageHeight, bool force)
{
    if (written.width.isNull() && written.height.isNull())
        return SizeFit::None;
    if (written.width.isNull() || written.height.isNull())
        return SizeFit::OneSide;
    if (imageWidth <= 0 || imageHeight <= 0)
        return SizeFit::Unjudged;
    const std::optional<Dimension> width = parseDimension(written.width);
    const std::optional<Dimension> height = parseDimension(written.height);
    if (!width || !height)
        return SizeFit::Stale;
    if (width->value == imageWidth && height->value == imageHeight && !width->percent && !height->percent)
        return SizeFit::Same;
    if (force)
        return SizeFit::Stale;
    if (width->percent || height->percent)
        return SizeFit::Percent;
    return isProportional(width->value, height->value, imageWidth, imageHeight) ? SizeFit::Scaled : SizeFit::Stale;
}

} // namespace sorvane
