#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane {

// One image candidate of a srcset as a browser keeps it.
struct SrcsetCandidate {
    enum class Descriptor { None, Width, Density };

    QString url;
    qsizetype urlStart = 0; // in the text given to parseSrcset, plus its offset
    Descriptor descriptor = Descriptor::None;
    int width = 0;        // of a width descriptor ("800w")
    double density = 1.0; // of a density descriptor ("2x"); 1 without a descriptor
};

// WHATWG HTML, "parse a srcset attribute": candidates are split at blanks and commas after a URL
// (a comma inside a URL stays in it), descriptors at blanks and commas outside parentheses; a
// candidate whose descriptors are not one "Nw", one "Nx" or none is dropped, as a browser drops it.
// `offset` is added to each URL's position, so that positions index the page.
QList<SrcsetCandidate> parseSrcset(QStringView value, qsizetype offset = 0);

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize &) const = default;
};

// A candidate together with the size of its file, when the file was found and has one.
struct SizedCandidate {
    SrcsetCandidate candidate;
    std::optional<PixelSize> size;
};

// The size an IMG with these candidates is laid out at, as generators write it: with width
// candidates the largest of them (the size the layout may grow to); with density candidates the
// 1x one, the SRC's when there is none, else the first candidate's size divided by its density.
// None when no candidate that counts has a size.
std::optional<PixelSize> srcsetLayoutSize(const QList<SizedCandidate> &candidates, std::optional<PixelSize> src);

// Whether `size` has `ratio`'s aspect ratio: its height within one pixel of the height that ratio
// gives its width.
bool sameAspectRatio(PixelSize size, PixelSize ratio);

} // namespace sorvane
