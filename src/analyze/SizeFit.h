#pragma once

#include <QStringView>

namespace sorvane {

// How the WIDTH and HEIGHT a tag has written stand to the size of its image.
enum class SizeFit {
    None,    // neither is written
    OneSide, // only one: the browser scales the other to match
    Same,    // the image's own size
    Scaled,  // a proportional scaling of it, up to the rounding of the smaller side
    Percent, // either is a percentage, which says nothing about the image
    Stale,   // any other size: the image was replaced since the size was written
    Unjudged, // the image has no size of its own to judge by (an SVG without one)
};

// The sizes as written: a null view for an attribute the tag does not have.
struct WrittenSize {
    QStringView width;
    QStringView height;
};

// Judges the written size against an image of imageWidth x imageHeight.
// In force mode only the image's own size stands: scaled and percentage sizes are stale too.
SizeFit fitOfSize(WrittenSize written, int imageWidth, int imageHeight, bool force);

// Whether the size-refresh rule writes the image's size over the one the tag has.
inline bool isStale(SizeFit fit)
{
    return fit == SizeFit::Stale;
}

} // namespace sorvane
