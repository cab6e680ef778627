#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace sorvane {

// One image of a gallery page, as the output run found it.
struct GalleryItem {
    QString fileName;   // as on disk
    int width = 0;      // the size written, after any box scaling
    int height = 0;
    bool sized = true;  // false for an image without a size of its own and no box to fit
    std::optional<QString> alt; // the ALT value as it goes into the attribute; nothing: alt=""
    QString caption;    // HTML, empty for none
    std::optional<QString> linkTarget; // unescaped, when the image links
};

// What a gallery page takes from the options, read once per run.
struct GalleryLayout {
    QString title;           // as typed, like the other page's title
    QString header;          // HTML as typed
    QString footer;
    QString backgroundImage; // a URL as typed; empty for none
    QString imageDirPrefix;
    QString linkDirPrefix;
    std::optional<int> columns; // the images per row; nothing: as many as the window holds
    int splitEvery = 0;         // a new grid every so many images; 0: one grid
    bool framed = false;        // a frame around each figure, from the table options
    int frameWidth = 0;
    int padding = 0;
    int gap = 10;
    int rowAlign = -1;          // 0 left, 1 center, 2 right; -1 the browser's own
    int imageBorder = 0;
    bool viewer = false;        // the links open in a dialog when scripts run
    QString viewerBackground;   // a URL as typed; empty for none
};

// How many of the first images load at once: one row, or with a grid as wide as the window,
// as many as a window 1280 pixels wide shows in its first row.
int GalleryFirstRow(const GalleryLayout &layout, const QList<GalleryItem> &items);

// The whole HTML5 page, lines ended by CR LF.
QString GalleryPage(const GalleryLayout &layout, const QList<GalleryItem> &items);

// A number box of the table options as it goes into a style: what is not a whole number of 0 or
// more is 0, since a typed text must never reach the style sheet.
int StyleLength(const QString &text);

} // namespace sorvane
