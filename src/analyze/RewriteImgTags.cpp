#include "RewriteImgTags.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "ImgTagScanner.h"
#include "KeptMarkup.h"
#include "SrcPath.h"
#include "core/HtmlText.h"
#include "core/ImageProbe.h"
#include "core/NumberBox.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace sorvane {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The JPEG reader's plain byte scan finds a "frame" in nearly any file of another kind (in a
// PNG's compressed data, say), so its size is taken only from a file that is named or starts
// like a JPEG.
bool trustJpegSize(const QString &fileName, const ProbeResult &probe)
{
    return probe.jpegSignature || fileName.contains(u".jpe", Qt::CaseInsensitive)
        || fileName.contains(u".jpg", Qt::CaseInsensitive) || fileName.contains(u".jfif", Qt::CaseInsensitive);
}

// The probe by name gives only GIF and JPG; the probe by content any kind, or no image at all,
// or an SVG a browser sizes by its container.
bool hasSize(const ProbeResult &probe)
{
    return probe.kind != ImageKind::Unknown && probe.kind != ImageKind::EmptyFile && !probe.noIntrinsicSize;
}

QString sizeText(const ProbeResult &probe, bool quoted)
{
    const QString w = QString::number(probe.width);
    const QString h = QString::number(probe.height);
    if (quoted)
        return u" WIDTH=\"" + w + u"\" HEIGHT=\"" + h + u'"';
    return u" WIDTH=" + w + u" HEIGHT=" + h;
}

} // namespace

// A tag as the scanner found it, read together with the page it stands in.
class RewriteImgTags::Tag
{
public:
    Tag(QStringView page, const ScannedTag &scanned)
        : page(page)
        , scanned(scanned)
    {
    }

    QStringView page;
    const ScannedTag &scanned;

    qsizetype start() const { return scanned.start; }
    qsizetype end() const { return scanned.end; }
    QStringView text() const { return scanned.text(page); }
    const TagAttribute *exact(QStringView name) const { return scanned.exact(page, name); }
    const TagAttribute *anyCase(QStringView name) const { return scanned.anyCase(page, name); }

    // An attribute goes with the separator in front of it, never with a closing quote.
    qsizetype startWithSeparator(const TagAttribute &a) const
    {
        const QChar before = page[a.nameStart - 1];
        return isHtmlSpace(before) || before == u'/' ? a.nameStart - 1 : a.nameStart;
    }
    QStringView withSeparator(const TagAttribute *a) const
    {
        if (!a)
            return {};
        const qsizetype from = startWithSeparator(*a);
        return page.sliced(from, a->end - from);
    }
};

// The size the new tag carries, and whether it ends in a value without quotes.
struct RewriteImgTags::Size {
    QString text;
    bool unquotedEnd = false;
    bool asWritten = false; // the tag's own WIDTH and HEIGHT
    int width = 0;          // the image's, when `text` is made from it
    int height = 0;
};

// What the new tag places after the size, beside the found attributes it keeps.
struct RewriteImgTags::Placed {
    const TagAttribute *alt = nullptr;
    const TagAttribute *border = nullptr;
    const TagAttribute *align = nullptr;
    QString newAlt;
    QString newBorder;
    QString newAlign;
};

namespace {

// The attribute text without the attributes the new tag places itself, each with the separator
// before it: the new tag carries that separator, so the text left holds the other attributes
// with their own, and a next run finds the same text left. An attribute glued to the end of one
// taken out keeps that one's separator, or gets a blank, so that it joins nothing before it.
template <typename Tag>
QString leftOver(const Tag &tag, const std::vector<const TagAttribute *> &placed)
{
    const qsizetype from = tag.start() + 4;
    std::vector<char> removed(size_t(tag.end() - from), 0);
    std::vector<char> blankAfter(size_t(tag.end() - from), 0);
    for (const TagAttribute *a : placed) {
        if (!a)
            continue;
        qsizetype start = tag.startWithSeparator(*a);
        const QChar next = a->end < tag.end() ? tag.page[a->end] : QChar(u'>');
        const bool glued = !isHtmlSpace(next) && next != u'/' && next != u'>';
        if (glued && start < a->nameStart)
            ++start;
        std::fill(removed.begin() + (start - from), removed.begin() + (a->end - from), 1);
        if (glued && start == a->nameStart)
            blankAfter[size_t(a->end - 1 - from)] = 1;
    }
    QString left;
    for (qsizetype at = from; at < tag.end(); ++at) {
        if (!removed[size_t(at - from)])
            left += tag.page[at];
        else if (blankAfter[size_t(at - from)] && !left.isEmpty() && !isHtmlSpace(left.back()))
            left += u' ';
    }
    return left;
}

// The new tag's text, put together piece by piece so that each piece stays apart from what is
// before it: an attribute glued to a closing quote gets a blank, and as an unquoted value would
// take a slash after it into itself, a kept attribute's slash there becomes a blank and other
// text gets a blank before it.
class TagText
{
public:
    explicit TagText(QString start)
        : m_text(std::move(start))
    {
    }

    // `unquotedEnd`: the piece ends in a value without quotes.
    void append(QStringView piece, bool attribute, bool unquotedEnd)
    {
        if (piece.isEmpty())
            return;
        if (piece[0] == u'/' && m_unquotedEnd) {
            m_text += u' ';
            piece = attribute ? piece.sliced(1) : piece;
        } else if (!m_text.isEmpty() && !isHtmlSpace(piece[0]) && piece[0] != u'/') {
            m_text += u' ';
        }
        m_text += piece;
        m_unquotedEnd = unquotedEnd;
    }
    // An attribute as written in the page, with the separator in front of it. An equals sign
    // with no value would take the next attribute for its value: it gets an empty one.
    template <typename Tag>
    void append(const Tag &tag, const TagAttribute *a)
    {
        if (!a)
            return;
        const bool unquoted = a->quote.isNull() && a->end > a->nameEnd;
        if (unquoted && a->valueStart == a->valueEnd) {
            append(QString(tag.withSeparator(a) + u"\"\""), true, false);
            return;
        }
        append(tag.withSeparator(a), true, unquoted);
    }
    // Text of the options', which ends in a quote or a name.
    void appendOwn(QStringView piece) { append(piece, false, false); }

    QString take() { return std::move(m_text); }
    bool unquotedEnd() const { return m_unquotedEnd; }

private:
    QString m_text;
    bool m_unquotedEnd = false;
};

// The loading attributes in the rebuilt tag's style; a DECODING the tag has stays its own.
template <typename Tag>
QString lazyAttributes(const Tag &tag)
{
    QString text = QStringLiteral(" LOADING=\"lazy\"");
    if (!tag.anyCase(u"DECODING"))
        text += QStringLiteral(" DECODING=\"async\"");
    return text;
}

bool isPlacedName(QStringView name)
{
    for (const QStringView placed : {u"WIDTH", u"HEIGHT", u"ALT", u"BORDER", u"ALIGN"}) {
        if (name.compare(placed, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An attribute's value as a browser takes it: an equals sign with no value gives an empty one.
QStringView valueOf(QStringView page, const TagAttribute *a)
{
    return a ? a->value(page) : QStringView();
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

// The SRC the rewrite reads: the first attribute of that name in any case, as a browser reads it.
template <typename Tag>
const TagAttribute *srcOf(const Tag &tag)
{
    return tag.anyCase(u"SRC");
}

} // namespace

RewriteImgTags::RewriteImgTags(OptionSet &options, JobHost &host, ImageSizes *sharedSizes)
    : m_options(options)
    , m_host(host)
    , m_ownSizes(sharedSizes ? nullptr : std::make_unique<ImageSizes>())
    , m_sizes(sharedSizes ? sharedSizes : m_ownSizes.get())
    , m_lookup(options.text(Option::TxtSiteRoot))
{
}

RewriteImgTags::~RewriteImgTags() = default;

QString RewriteImgTags::operator()(const QString &pageText, const QString &pageFolder, const QString &alignAttr)
{
    QString output;
    output.reserve(pageText.size() + pageText.size() / 16);
    rewritePage(pageText, pageFolder, alignAttr, &output);
    return output;
}

void RewriteImgTags::rebuildTags(const QString &pageText, const QString &pageFolder, const QString &alignAttr)
{
    rewritePage(pageText, pageFolder, alignAttr, nullptr);
}

// Without an output the tags are still rebuilt, one at a time.
void RewriteImgTags::rewritePage(const QString &pageText, const QString &pageFolder, const QString &alignAttr,
                                 QString *output)
{
    m_splices.clear();
    m_fileNameAlt.reset();
    m_reports.clear();
    m_lookup.startPage(pageFolder);
    m_alignAttr = alignAttr;
    m_keepMarkup = m_options.isChecked(Option::ChkKeepMarkup);
    m_eagerImages.reset();
    if (m_options.isChecked(Option::ChkLazyLoad)) {
        // The job refuses a count that is no number before any page; here it only makes none lazy.
        if (const Result<int> eager = eagerImageCount(m_options); eager.ok())
            m_eagerImages = *eager;
    }
    m_imgIndex = -1;

    const QStringView page(pageText);
    QString tagOnly;
    qsizetype copied = 0;
    ImgTagScanner scanner(page, ImgTagScanner::Report::ImgAndBase);
    ScannedTag scanned;
    while (scanner.next(scanned)) {
        if (scanned.kind == ScannedTag::Kind::Base) {
            // A <base> stays as written; it moves where the tags after it look.
            if (const TagAttribute *href = scanned.anyCase(page, u"href"); href && !scanned.openQuote)
                m_lookup.setBase(href->value(page));
            continue;
        }
        ++m_imgIndex;
        // A tag the author marked, or one inside a marked element, is neither looked at nor changed.
        if (scanned.ignored)
            continue;
        if (!output) {
            rewriteTag(Tag(page, scanned), tagOnly);
            tagOnly.resize(0);
        } else {
            *output += page.sliced(copied, scanned.start - copied);
            rewriteTag(Tag(page, scanned), *output);
            copied = scanned.end + 1;
        }
        // A tag's report is final only once the tag is done: one it keeps as written drops it.
        if (m_reportSink) {
            for (const TagReport &report : std::as_const(m_reports))
                m_reportSink(report);
            m_reports.clear();
        }
    }
    if (output)
        *output += page.sliced(copied);
}

// Read by name, the probe picks its reader by the name the page gives, so that choice is part of
// what is remembered about a file; read by content, the bytes alone decide.
ProbeResult RewriteImgTags::measure(const QString &fileName, const QString &path, const QString &resolved)
{
    const bool allFormats = m_options.isChecked(Option::ChkAllFormats);
    const bool gifName = fileName.contains(u".gif") || fileName.contains(u".GIF");
    const QString key = resolved + (allFormats ? u"\ncontent" : gifName ? u"\n.gif" : u"\n");
    const QFileInfo named(path);
    ProbeResult probe = m_sizes->probe(key, [&] {
        return allFormats ? ProbeImageContent(path) : ProbeImage(named.fileName(), named.path());
    });
    if (!allFormats && probe.kind == ImageKind::Jpg && !trustJpegSize(fileName, probe))
        probe = {ImageKind::Unknown, 0, 0, false, probe.fileExists};
    return probe;
}

// Read by content, a file that is there but holds no image it can read is told apart from a
// missing one; by name, both have always had the one line.
QString RewriteImgTags::noSizeLine(const ProbeResult &probe) const
{
    if (m_options.isChecked(Option::ChkAllFormats) && probe.kind == ImageKind::Unknown && probe.fileExists)
        return AnalysisMessages::notAnImage();
    return AnalysisMessages::imageNotFound();
}

// The image's kind and size, or nothing when it is not to be looked up (the log says why).
std::optional<ProbeResult> RewriteImgTags::lookUp(const SrcPath &image, const ImageLookup::Place &place)
{
    using O = ImageLookup::Place::Outcome;
    switch (place.outcome) {
    case O::Scheme:
        m_host.appendLog(AnalysisMessages::schemeNotLookedUp(place.detail));
        return std::nullopt;
    case O::OtherHost:
        m_host.appendLog(AnalysisMessages::otherHostNotLookedUp());
        return std::nullopt;
    case O::RemoteBase:
        m_host.appendLog(AnalysisMessages::baseNotLookedUp());
        return std::nullopt;
    case O::OutsideRoot:
        m_host.appendLog(AnalysisMessages::outsideSiteRootRefused());
        return std::nullopt;
    case O::NoSiteRoot:
    case O::SiteRootMissing:
    case O::File:
        break;
    }
    // A path ending in "/" names a folder: a browser asks for that and shows no image.
    if (!image.findable || image.namesFolder())
        return ProbeResult{ImageKind::Unknown, 0, 0};
    const QString resolved = m_sizes->resolve(place.path);
    if (resolved.isEmpty())
        return ProbeResult{ImageKind::EmptyFile, 0, 0};
    if (!m_lookup.allows(resolved)) {
        m_host.appendLog(AnalysisMessages::linkOutsideSiteRootRefused(resolved));
        return std::nullopt;
    }
    return measure(image.fileName, place.path, resolved);
}

bool RewriteImgTags::askToUpdateSize(QStringView tagText, const ProbeResult &probe, bool measured)
{
    Prompter &prompter = m_host.prompter();
    const QString question
        = AnalysisMessages::updateSizeQuestion(tagText, m_pageName, probe.width, probe.height, measured);
    const Answer answer = prompter.ask({question, {}, Buttons::YesNoCancel, Icon::None, Answer::Yes});
    if (answer == Answer::No)
        return false;
    if (answer == Answer::Cancel) {
        prompter.ask({AnalysisMessages::queryModeOff(), {}, Buttons::Ok, Icon::None, Answer::Ok});
        m_options.setValue(Option::ChkQuerySize, 0);
    }
    return true;
}

void RewriteImgTags::logPair(QStringView oldTag, const QString &newTag)
{
    m_host.appendLog(AnalysisMessages::tagPair(oldTag, newTag));
}

// The size the new tag carries: the one written in the tag when it has one (and query mode does
// not say otherwise), else the image's own, else none.
RewriteImgTags::Size RewriteImgTags::chooseSize(const Tag &tag, const SrcPath &image, const ImageLookup::Place &place)
{
    const TagAttribute *width = tag.anyCase(u"WIDTH");
    const TagAttribute *height = tag.anyCase(u"HEIGHT");
    const bool refresh = m_options.isChecked(Option::ChkSizeRefresh);
    bool keepSize = width || height;

    const std::optional<ProbeResult> found = lookUp(image, place);
    const ProbeResult probe = found.value_or(ProbeResult{ImageKind::Unknown, 0, 0});
    Size size;
    if (hasSize(probe)) {
        const bool quoted = m_options.isChecked(Option::ChkDQwh);
        size = {sizeText(probe, quoted), !quoted, false, probe.width, probe.height};
    } else if (found && probe.noIntrinsicSize) {
        // Any size written would pin an image that follows its container's width.
        m_host.appendLog(AnalysisMessages::noIntrinsicSize());
    } else if (found) {
        m_host.appendLog(noSizeLine(probe));
    }

    const bool measured = !size.text.isEmpty();
    // Without the refresh rule every tag is asked about; the image is looked at first, so
    // that the question can say what "Yes" writes.
    if (!refresh && m_options.isChecked(Option::ChkQuerySize))
        keepSize = !askToUpdateSize(tag.text(), probe, measured);

    const SizeFit fit = measured ? fitOfSize({valueOf(tag.page, width), valueOf(tag.page, height)}, probe.width,
                                             probe.height, m_options.isChecked(Option::ChkSizeForce))
                                 : SizeFit::Unjudged;
    if (refresh && measured)
        keepSize = keepWrittenSize(tag, fit, probe);
    if (!found)
        reportNotLookedUp(tag, whyNotLookedUp(place));
    else if (m_reporting)
        reportLookedUp(tag, place.path, probe, measured, fit);

    if (!keepSize)
        return size;
    if (width && height && height->nameStart < width->nameStart)
        std::swap(width, height);
    TagText kept({});
    kept.append(tag, width);
    kept.append(tag, height);
    const bool unquotedEnd = kept.unquotedEnd();
    return {kept.take(), unquotedEnd, true};
}

// The refresh rule: a size the tag has stays unless it does not fit the image, and query mode
// asks only about the tags the rule would change.
bool RewriteImgTags::keepWrittenSize(const Tag &tag, SizeFit fit, const ProbeResult &probe)
{
    const bool changes = fit == SizeFit::None || isStale(fit);
    if (changes && m_options.isChecked(Option::ChkQuerySize))
        return !askToUpdateSize(tag.text(), probe, true);
    return !changes;
}

void RewriteImgTags::reportLookedUp(const Tag &tag, const QString &image, const ProbeResult &probe, bool measured,
                                    SizeFit fit)
{
    const TagAttribute *width = tag.anyCase(u"WIDTH");
    const TagAttribute *height = tag.anyCase(u"HEIGHT");
    TagReport report;
    report.tagStart = tag.start();
    report.tagEnd = tag.end();
    report.at = srcOf(tag)->valueStart;
    report.lookup = measured       ? TagReport::Lookup::Measured
        : probe.noIntrinsicSize ? TagReport::Lookup::NoIntrinsicSize
        : probe.fileExists      ? TagReport::Lookup::NotAnImage
                                : TagReport::Lookup::Missing;
    report.image = image;
    report.probe = probe;
    report.fit = fit;
    report.width = valueOf(tag.page, width).toString();
    report.height = valueOf(tag.page, height).toString();
    if (measured && isStale(fit))
        report.at = std::min(width->nameStart, height->nameStart);
    else if (measured && (fit == SizeFit::None || fit == SizeFit::OneSide))
        report.at = tag.start();
    m_reports.append(report);
}

void RewriteImgTags::reportNotLookedUp(const Tag &tag, const QString &why)
{
    if (!m_reporting)
        return;
    TagReport report;
    report.tagStart = tag.start();
    report.tagEnd = tag.end();
    report.at = srcOf(tag)->valueStart;
    report.whyNotLookedUp = why;
    m_reports.append(report);
}

// ALT, BORDER and ALIGN: the options' own in force mode or where the tag has none.
RewriteImgTags::Placed RewriteImgTags::placeAltBorderAlign(const Tag &tag, const QString &fileName)
{
    Placed placed;
    placed.alt = tag.anyCase(u"ALT");
    placed.border = tag.anyCase(u"BORDER");
    placed.align = tag.anyCase(u"ALIGN");
    const bool force = m_options.isChecked(Option::ChkSizeForce);
    if (force || !placed.alt) {
        if (m_options.value(Option::OptAlt) == 1) {
            m_fileNameAlt = fileNameAltAttr(fileName);
            if (!m_optionsReadOnly)
                m_options.setAltAttr(*m_fileNameAlt);
            placed.newAlt = *m_fileNameAlt;
        } else {
            placed.newAlt = quotedAttrForTag(m_options.altAttr());
        }
    }
    placed.newBorder = force || !placed.border ? quotedAttrForTag(m_options.borderAttr()) : QString();
    placed.newAlign = force || !placed.align ? quotedAttrForTag(m_alignAttr) : QString();
    return placed;
}

// SRC, the size, ALT, BORDER and ALIGN in that order, then every other attribute as written.
QString RewriteImgTags::assembleTag(const Tag &tag, const Size &size, const Placed &placed, bool lazy) const
{
    const TagAttribute *src = srcOf(tag);
    const bool force = m_options.isChecked(Option::ChkSizeForce);
    // In force mode every copy goes: a browser takes the first, and the next would take its place.
    std::vector<const TagAttribute *> found{placed.alt, placed.border, placed.align};
    if (force) {
        for (const TagAttribute &a : tag.scanned.attributes) {
            const QStringView name = a.name(tag.page);
            if (&a != placed.alt && &a != placed.border && &a != placed.align
                && (name.compare(u"ALT", Qt::CaseInsensitive) == 0 || name.compare(u"BORDER", Qt::CaseInsensitive) == 0
                    || name.compare(u"ALIGN", Qt::CaseInsensitive) == 0))
                found.push_back(&a);
        }
    }
    found.insert(found.end(), {src, tag.anyCase(u"WIDTH"), tag.anyCase(u"HEIGHT")});
    QString left = leftOver(tag, found);
    if (left == u" ")
        left.clear();

    QString srcOut = src->value(tag.page).toString();
    srcOut.replace(QChar(u'"'), QStringLiteral("&quot;"));
    TagText text(u"<IMG SRC=\"" + srcOut + u'"');
    const auto kept = [&](const TagAttribute *a) {
        if (!force)
            text.append(tag, a);
    };
    text.append(size.text, true, size.unquotedEnd);
    kept(placed.alt);
    text.appendOwn(placed.newAlt);
    kept(placed.border);
    text.appendOwn(placed.newBorder);
    kept(placed.align);
    text.appendOwn(placed.newAlign);
    if (lazy)
        text.appendOwn(lazyAttributes(tag));
    text.append(left, false, false);
    return text.take() + u'>';
}

// Whether the new tag, read again, is one whole tag with the SRC, the attributes it keeps and the
// ones it leaves as they were: markup odd enough to be read another way once its attributes are
// moved is left as it is, so that no run changes what a browser reads in it.
bool RewriteImgTags::readsAsBuilt(const Tag &tag, const TagAttribute &src, const QString &newTag, const Size &size,
                                  const Placed &placed, bool lazy) const
{
    ImgTagScanner scanner(newTag);
    ScannedTag again;
    if (!scanner.next(again) || again.start != 0 || again.end != newTag.size() - 1 || again.openQuote
        || again.attributes.isEmpty())
        return false;
    const Tag rebuilt(newTag, again);
    QString srcValue = src.value(tag.page).toString();
    srcValue.replace(QChar(u'"'), QStringLiteral("&quot;"));
    if (again.attributes.front().value(newTag) != srcValue)
        return false;
    const auto others = [](const Tag &t, const TagAttribute *skip) {
        QStringList list;
        for (const TagAttribute &a : t.scanned.attributes) {
            if (&a != skip && !isPlacedName(a.name(t.page)))
                list.append(a.name(t.page) + u'=' + a.value(t.page));
        }
        return list;
    };
    QStringList expected = others(tag, &src);
    if (lazy) {
        QStringList added{QStringLiteral("LOADING=lazy")};
        if (!tag.anyCase(u"DECODING"))
            added.append(QStringLiteral("DECODING=async"));
        expected = added + expected;
    }
    if (expected != others(rebuilt, &again.attributes.front()))
        return false;
    const bool force = m_options.isChecked(Option::ChkSizeForce);
    const auto keptAlike = [&](QStringView name, const TagAttribute *original, bool kept) {
        return !kept || !original || valueOf(newTag, rebuilt.anyCase(name)) == valueOf(tag.page, original);
    };
    return keptAlike(u"WIDTH", tag.anyCase(u"WIDTH"), size.asWritten)
        && keptAlike(u"HEIGHT", tag.anyCase(u"HEIGHT"), size.asWritten) && keptAlike(u"ALT", placed.alt, !force)
        && keptAlike(u"BORDER", placed.border, !force) && keptAlike(u"ALIGN", placed.align, !force);
}

void RewriteImgTags::rewriteTag(const Tag &tag, QString &output)
{
    const QStringView tagText = tag.text();
    const TagAttribute *src = srcOf(tag);
    if (!src) {
        output += tagText;
        return;
    }
    const auto keepAsItIs = [&] {
        output += tagText;
        logPair(tagText, tagText.toString());
    };
    if (tag.scanned.openQuote || tag.scanned.afterOpenQuote || src->valueEnd == src->valueStart) {
        reportNotLookedUp(tag, src->valueEnd == src->valueStart ? AnalysisMessages::emptySrc() : AnalysisMessages::openQuote());
        keepAsItIs();
        return;
    }
    const auto path = SrcPath::fromSrc(src->value(tag.page), SrcPath::RootPaths::Kept);
    if (std::holds_alternative<SrcPath::Problem>(path)) {
        reportNotLookedUp(tag, AnalysisMessages::unusableSrc());
        keepAsItIs();
        return;
    }
    const SrcPath &image = std::get<SrcPath>(path);
    const ImageLookup::Place place = m_lookup.locate(image);
    // A path from the root with nowhere to lead stays as it is, as it always has; "//host" begins
    // like one, so without a site root it stays so too.
    const bool otherHostUnrooted =
        place.outcome == ImageLookup::Place::Outcome::OtherHost && m_lookup.siteRoot().isEmpty();
    if (place.outcome == ImageLookup::Place::Outcome::NoSiteRoot || otherHostUnrooted
        || place.outcome == ImageLookup::Place::Outcome::SiteRootMissing) {
        m_host.appendLog(place.outcome == ImageLookup::Place::Outcome::SiteRootMissing
                             ? AnalysisMessages::siteRootMissing(place.detail)
                             : AnalysisMessages::absolutePath());
        reportNotLookedUp(tag, whyNotLookedUp(place));
        keepAsItIs();
        return;
    }

    const Size size = chooseSize(tag, image, place);
    if (m_keepMarkup) {
        keepMarkup(tag, size, output);
        return;
    }
    const Placed placed = placeAltBorderAlign(tag, image.fileName);
    const bool sized = size.asWritten ? tag.anyCase(u"WIDTH") && tag.anyCase(u"HEIGHT") : !size.text.isEmpty();
    const bool lazy = makesLazy(tag, sized);
    QString newTag = assembleTag(tag, size, placed, lazy);
    if (!readsAsBuilt(tag, *src, newTag, size, placed, lazy)) {
        if (m_reporting && !m_reports.isEmpty() && m_reports.last().tagStart == tag.start())
            m_reports.removeLast();
        reportNotLookedUp(tag, AnalysisMessages::keptAsWritten());
        output += tagText;
        logPair(tagText, tagText.toString());
        return;
    }
    useNewTag(tag, std::move(newTag), output);
}

// After the page's first images, a tag that has or gets a size and says nothing of its loading:
// a lazy image without a size would move the page when it comes.
bool RewriteImgTags::makesLazy(const Tag &tag, bool sized) const
{
    return m_eagerImages && m_imgIndex >= *m_eagerImages && sized && !tag.anyCase(u"LOADING");
}

// The author's tag with only its size, and its loading when asked, written in; ALT, BORDER and
// ALIGN are the author's business here.
void RewriteImgTags::keepMarkup(const Tag &tag, const Size &size, QString &output)
{
    const QStringView tagText = tag.text();
    KeptMarkupEdit edit;
    if (!size.asWritten && !size.text.isEmpty())
        edit.size = KeptMarkupEdit::Size{size.width, size.height};
    const bool sized = edit.size || (tag.anyCase(u"WIDTH") && tag.anyCase(u"HEIGHT"));
    edit.lazy = makesLazy(tag, sized);
    QString newTag = keptMarkupTag(tag.page, tag.scanned, edit);
    if (!keptMarkupReadsAsBuilt(tag.page, tag.scanned, edit, newTag)) {
        if (m_reporting && !m_reports.isEmpty() && m_reports.last().tagStart == tag.start())
            m_reports.removeLast();
        reportNotLookedUp(tag, AnalysisMessages::keptAsWritten());
        newTag = tagText.toString();
    }
    if (newTag == tagText) {
        output += tagText;
        logPair(tagText, newTag);
        return;
    }
    useNewTag(tag, std::move(newTag), output);
}

void RewriteImgTags::useNewTag(const Tag &tag, QString newTag, QString &output)
{
    if (m_fitter)
        newTag = m_fitter(newTag);
    output += newTag;
    logPair(tag.text(), newTag);
    if (m_spliceSink)
        m_spliceSink({tag.start(), tag.end() + 1 - tag.start(), std::move(newTag)});
    else
        m_splices.append({tag.start(), tag.end() + 1 - tag.start(), std::move(newTag)});
}

} // namespace sorvane
