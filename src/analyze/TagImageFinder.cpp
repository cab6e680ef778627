#include "TagImageFinder.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "ImgTagScanner.h"

#include <QFileInfo>

#include <variant>

namespace sorvane {

namespace {

// The JPEG reader's plain byte scan finds a "frame" in nearly any file of another kind (in a
// PNG's compressed data, say), so its size is taken only from a file that is named or starts
// like a JPEG.
bool trustJpegSize(const QString &fileName, const ProbeResult &probe)
{
    return probe.jpegSignature || fileName.contains(u".jpe", Qt::CaseInsensitive)
        || fileName.contains(u".jpg", Qt::CaseInsensitive) || fileName.contains(u".jfif", Qt::CaseInsensitive);
}

// For the check: why a tag's image was not looked at. A file the lookup found is refused only
// when a link leads it out of the site root.
QString whyNotLookedUp(const ImageLookup::Place &place)
{
    using O = ImageLookup::Place::Outcome;
    switch (place.outcome) {
    case O::NoSiteRoot:
        return AnalysisMessages::rootPathNotLookedUp();
    case O::SiteRootMissing:
        return AnalysisMessages::noSiteRootFolder(place.detail);
    case O::Scheme:
        return AnalysisMessages::schemeUrl(place.detail);
    case O::OtherHost:
        return AnalysisMessages::otherHostUrl();
    case O::RemoteBase:
        return AnalysisMessages::remoteBase();
    case O::OutsideRoot:
        return AnalysisMessages::outsideSiteRoot();
    case O::File:
        break;
    }
    return AnalysisMessages::linkOutsideSiteRoot();
}

} // namespace

TagImageFinder::TagImageFinder(const QString &siteRoot, bool allFormats, ImageSizes &sizes)
    : m_lookup(siteRoot)
    , m_allFormats(allFormats)
    , m_sizes(sizes)
{
}

TagImageFinder::Located TagImageFinder::locate(QStringView page, const ScannedTag &tag) const
{
    Located located;
    const TagAttribute *src = srcOf(page, tag);
    if (tag.openQuote || tag.afterOpenQuote || src->valueEnd == src->valueStart) {
        located.keptAsItIs = true;
        located.whyNotLookedUp =
            src->valueEnd == src->valueStart ? AnalysisMessages::emptySrc() : AnalysisMessages::openQuote();
        return located;
    }
    auto path = SrcPath::fromSrc(src->value(page), SrcPath::RootPaths::Kept);
    if (std::holds_alternative<SrcPath::Problem>(path)) {
        located.keptAsItIs = true;
        located.whyNotLookedUp = AnalysisMessages::unusableSrc();
        return located;
    }
    located.image = std::move(std::get<SrcPath>(path));
    located.place = m_lookup.locate(located.image);
    // A path from the root with nowhere to lead stays as it is, as it always has; "//host" begins
    // like one, so without a site root it stays so too.
    using O = ImageLookup::Place::Outcome;
    const O outcome = located.place.outcome;
    const bool otherHostUnrooted = outcome == O::OtherHost && m_lookup.siteRoot().isEmpty();
    if (outcome == O::NoSiteRoot || otherHostUnrooted || outcome == O::SiteRootMissing) {
        located.keptAsItIs = true;
        located.logLine = outcome == O::SiteRootMissing ? AnalysisMessages::siteRootMissing(located.place.detail)
                                                        : AnalysisMessages::absolutePath();
        located.whyNotLookedUp = whyNotLookedUp(located.place);
    }
    return located;
}

TagImageFinder::Looked TagImageFinder::lookUp(const Located &located)
{
    Looked looked;
    const SrcPath &image = located.image;
    const ImageLookup::Place &place = located.place;
    looked.image.fileName = image.fileName;
    looked.image.path = place.path;
    const auto refused = [&](const QString &logLine) {
        looked.logLine = logLine;
        looked.whyNotLookedUp = whyNotLookedUp(place);
        return looked;
    };
    using O = ImageLookup::Place::Outcome;
    switch (place.outcome) {
    case O::Scheme:
        return refused(AnalysisMessages::schemeNotLookedUp(place.detail));
    case O::OtherHost:
        return refused(AnalysisMessages::otherHostNotLookedUp());
    case O::RemoteBase:
        return refused(AnalysisMessages::baseNotLookedUp());
    case O::OutsideRoot:
        return refused(AnalysisMessages::outsideSiteRootRefused());
    case O::NoSiteRoot:
    case O::SiteRootMissing:
    case O::File:
        break;
    }
    looked.image.lookedUp = true;
    // A path ending in "/" names a folder: a browser asks for that and shows no image.
    if (!image.findable || image.namesFolder()) {
        looked.image.probe = ProbeResult{ImageKind::Unknown, 0, 0};
    } else if (const QString resolved = m_sizes.resolve(place.path); resolved.isEmpty()) {
        looked.image.probe = ProbeResult{ImageKind::EmptyFile, 0, 0};
    } else if (!m_lookup.allows(resolved)) {
        looked.image.lookedUp = false;
        return refused(AnalysisMessages::linkOutsideSiteRootRefused(resolved));
    } else {
        looked.image.probe = measure(image.fileName, place.path, resolved);
    }
    // Read by content, a file that is there but holds no image it can read is told apart from a
    // missing one; by name, both have always had the one line.
    const ProbeResult &probe = looked.image.probe;
    if (probe.noIntrinsicSize)
        // Any size written would pin an image that follows its container's width.
        looked.logLine = AnalysisMessages::noIntrinsicSize();
    else if (!hasSize(probe))
        looked.logLine = m_allFormats && probe.kind == ImageKind::Unknown && probe.fileExists
            ? AnalysisMessages::notAnImage()
            : AnalysisMessages::imageNotFound();
    return looked;
}

QList<SrcsetImage> TagImageFinder::lookUpSrcset(QStringView page, const ScannedTag &tag)
{
    QList<SrcsetImage> images;
    const TagAttribute *srcset = tag.anyCase(page, u"SRCSET");
    if (!srcset || tag.openQuote || tag.afterOpenQuote)
        return images;
    for (SrcsetCandidate &candidate : parseSrcset(srcset->value(page), srcset->valueStart)) {
        SrcsetImage image;
        auto path = SrcPath::fromSrc(candidate.url, SrcPath::RootPaths::Kept);
        image.candidate = std::move(candidate);
        if (std::holds_alternative<SrcPath::Problem>(path)) {
            images.append(std::move(image));
            continue;
        }
        Located located;
        located.image = std::move(std::get<SrcPath>(path));
        located.place = m_lookup.locate(located.image);
        // Only a file the SRC could lead to is looked at; a scheme, another host or a missing
        // site root leaves the candidate unjudged.
        if (located.place.outcome == ImageLookup::Place::Outcome::File) {
            const Looked looked = lookUp(located);
            image.path = looked.image.path;
            image.probe = looked.image.probe;
            image.found = !looked.image.lookedUp  ? SrcsetImage::Found::NotLookedUp
                : hasSize(image.probe)            ? SrcsetImage::Found::Measured
                : image.probe.fileExists          ? SrcsetImage::Found::NotAnImage
                                                  : SrcsetImage::Found::Missing;
        }
        images.append(std::move(image));
    }
    return images;
}

TagImage TagImageFinder::candidatesOnly(QStringView page, const ScannedTag &tag)
{
    TagImage image;
    image.lookedUp = true;
    image.probe = ProbeResult{ImageKind::Unknown, 0, 0};
    image.srcset = lookUpSrcset(page, tag);
    return image;
}

// Read by name, the probe picks its reader by the name the page gives, so that choice is part of
// what is remembered about a file; read by content, the bytes alone decide.
ProbeResult TagImageFinder::measure(const QString &fileName, const QString &path, const QString &resolved)
{
    const bool gifName = fileName.contains(u".gif") || fileName.contains(u".GIF");
    const QString key = resolved + (m_allFormats ? u"\ncontent" : gifName ? u"\n.gif" : u"\n");
    const QFileInfo named(path);
    ProbeResult probe = m_sizes.probe(key, [&] {
        return m_allFormats ? ProbeImageContent(path) : ProbeImage(named.fileName(), named.path());
    });
    if (!m_allFormats && probe.kind == ImageKind::Jpg && !trustJpegSize(fileName, probe))
        probe = {ImageKind::Unknown, 0, 0, false, probe.fileExists};
    return probe;
}

} // namespace sorvane
