#pragma once

#include "core/HtmlText.h"

#include <QString>

#include <optional>

namespace sorvane {

// The tag settings an output run fixes once, before its loop over the images.
struct TagSettings {
    QString imageDirPrefix;
    bool quotedSizes = true;
    QString alignAttr;
    bool absoluteSize = false;
    int boxWidth = 0;  // already read as whole numbers; only used with absolute size
    int boxHeight = 0;
    int aspectMode = 0;
    bool nameAfterTag = false;
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

ImageSize AdjustImageSize(int width, int height, const TagSettings &settings);

// The size an image without an intrinsic size gets: the box, when every image gets the box
// whatever its shape; none otherwise (the tag then has no WIDTH and HEIGHT).
std::optional<ImageSize> SizeWithoutIntrinsicSize(const TagSettings &settings);

// One IMG tag line (and the file-name line when asked for), each ended by CR LF.
QString ImgTagLine(const QString &fileName, int width, int height, const TagSettings &settings,
                   const QString &altAttr, const QString &borderAttr, const QString &afterTagText);
// The same without WIDTH and HEIGHT when there is no size.
QString ImgTagLine(const QString &fileName, std::optional<ImageSize> size, const TagSettings &settings,
                   const QString &altAttr, const QString &borderAttr, const QString &afterTagText);

} // namespace sorvane
