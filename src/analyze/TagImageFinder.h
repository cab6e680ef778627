#pragma once

#include "ImageLookup.h"
#include "SrcPath.h"
#include "TagDecision.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace sorvane {

class ImageSizes;
struct ScannedTag;

// Finds the image an IMG tag names and measures it, once per file for all who share the sizes.
// It logs nothing: what the analysis would log, and what the check reports, come back with the
// answer. One object serves one thread: it keeps the page it is in.
class TagImageFinder
{
public:
    TagImageFinder(const QString &siteRoot, bool allFormats, ImageSizes &sizes);

    void startPage(const QString &pageFolder) { m_lookup.startPage(pageFolder); }
    // The page's <base href>, for the tags after it.
    void setBase(QStringView href) { m_lookup.setBase(href); }

    // Where a tag's image is, or why the tag stays as it is without a look at it.
    struct Located {
        bool keptAsItIs = false;
        QString whyNotLookedUp; // for the check, when its image is not looked at
        QString logLine;        // for the log, when the tag is kept for its SRC
        SrcPath image;
        ImageLookup::Place place;
    };
    Located locate(QStringView page, const ScannedTag &tag) const;

    // The image's kind and size, when the lookup allows a look at it.
    struct Looked {
        TagImage image;
        QString whyNotLookedUp; // for the check, when the lookup refused it
        QString logLine;        // for the log: why it was refused, or why it has no size
    };
    Looked lookUp(const Located &located);

    // The candidates of the tag's SRCSET, each found and measured as a SRC would be; none when
    // the tag has no SRCSET.
    QList<SrcsetImage> lookUpSrcset(QStringView page, const ScannedTag &tag);

    // The image of an IMG without a SRC: nothing but its SRCSET's candidates (none when it has
    // no SRCSET, or one no candidate of which is read).
    TagImage candidatesOnly(QStringView page, const ScannedTag &tag);

private:
    ProbeResult measure(const QString &fileName, const QString &path, const QString &resolved);

    ImageLookup m_lookup;
    bool m_allFormats;
    ImageSizes &m_sizes;
};

} // namespace sorvane
