#pragma once

#include "core/ImageProbe.h"
#include "core/OptionSet.h"

#include <QString>

#include <optional>

namespace sorvane {

// The chosen OptLinkFile button, 0 to 3.
int SelectedLinkFileMode(const OptionSet &options);

// The extension a link target gets in place of the image's own; nothing when the image itself
// is the target.
std::optional<QString> LinkExtension(int linkFileMode, const QString &linkExtText);

// The file an image links to, unescaped, for the kind the probe found.
// The link extension takes the place of the first of the kind's own extensions in the name
// (".gif"; ".jpg" or ".jpeg"; ".png" or ".apng"; ".webp"; ".avif"; ".heic" or ".heif"; ".jxl";
// ".svgz" or ".svg"; ".bmp"; ".ico"), written in lower case or else in any case; a name without
// one has the image extension it ends with replaced, and a name without that gets it appended.
QString LinkTarget(const QString &fileName, ImageKind kind, const std::optional<QString> &linkExtension);

// The lines around an image's tag line when it is wrapped in a plain hyperlink.
QString LinkOpenLine(const QString &linkDirPrefix, const QString &linkTarget);
QString LinkCloseLine();

// The viewer's one-button form after an image; an empty caption shows the target instead.
QString ViewerButton(const QString &linkTarget, const QString &caption);

// The script block for the page head that shows a link target in a generated viewer page.
QString ViewerScript(const QString &backgroundImage, const QString &border, const QString &cellPadding,
                     const QString &cellSpacing, const QString &linkDirPrefix);

} // namespace sorvane
