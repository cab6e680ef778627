#include "RewriteImgTags.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "ImgTagScanner.h"
#include "SrcPath.h"
#include "core/HtmlText.h"
#include "core/ImageProbe.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace sorvane {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The JPEG reader's plain byte scan finds a "frame" in nearly any file of another kind (in a
// PNG's compressed data, say), so its size is taken only from a file that is named or starts
// like a JPEG.
bool trustJpegSize(const QString &fileName, const ProbeResult &probe)
{
    return probe.jpegSignature || fileName.contains(u".jpe", Qt::CaseInsensitive)
        || fileName.contains(u".jpg", Qt::CaseInsensitive) || fileName.contains(u".jfif", Qt::CaseInsensitive);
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

// The attribute text without the attributes the new tag places itself. SRC and the sizes go
// with the separator before them; ALT, BORDER and ALIGN, one after another, with the blank after
// them, or the one before when a line break follows, so that the tag's lines stay as they were.
// Each of them carries the separator before it into the new tag, and one left here as well would
// come back once more with every run: so a slash before the name goes too, and so does the blank
// before it when a slash follows.
template <typename Tag>
QString leftOver(const Tag &tag, std::initializer_list<const TagAttribute *> placed,
                 const std::vector<const TagAttribute *> &found)
{
    const qsizetype from = tag.start() + 4;
    std::vector<char> removed(size_t(tag.end() - from), 0);
    const auto isRemoved = [&](qsizetype at) { return removed[size_t(at - from)] != 0; };
    const auto remove = [&](qsizetype a, qsizetype b) { std::fill(removed.begin() + (a - from), removed.begin() + (b - from), 1); };
    for (const TagAttribute *a : placed) {
        if (a)
            remove(tag.startWithSeparator(*a), a->end);
    }
    for (const TagAttribute *a : found) {
        if (!a)
            continue;
        remove(a->nameStart, a->end);
        if (tag.page[a->nameStart - 1] == u'/') {
            remove(a->nameStart - 1, a->nameStart);
            continue;
        }
        qsizetype next = a->end;
        while (next < tag.end() && isRemoved(next))
            ++next;
        if (next >= tag.end())
            continue;
        const QChar after = tag.page[next];
        if (isHtmlSpace(after) && !isLineBreak(after)) {
            remove(next, next + 1);
            continue;
        }
        if (!isLineBreak(after) && after != u'/')
            continue;
        qsizetype previous = a->nameStart - 1;
        while (previous >= from && isRemoved(previous))
            --previous;
        if (previous >= from && isHtmlSpace(tag.page[previous]))
            remove(previous, previous + 1);
    }
    QString left;
    for (qsizetype at = from; at < tag.end(); ++at) {
        if (!isRemoved(at))
            left += tag.page[at];
    }
    // The text follows the attributes the new tag places, which a next run reads with the
    // blank after them: so a blank in front is one space, and an attribute there gets one.
    if (!left.isEmpty() && isHtmlSpace(left[0]) && !isLineBreak(left[0]))
        left[0] = u' ';
    else if (!left.isEmpty() && !isHtmlSpace(left[0]) && left[0] != u'/')
        left.prepend(u' ');
    return left;
}

// An attribute as written with the separator in front of it; one glued to a closing quote gets
// a blank, as an unquoted value before it would swallow it.
template <typename Tag>
QString separated(const Tag &tag, const TagAttribute *a)
{
    const QStringView written = tag.withSeparator(a);
    if (written.isEmpty() || isHtmlSpace(written[0]) || written[0] == u'/')
        return written.toString();
    return u' ' + written;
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
    m_splices.clear();
    m_lookup.startPage(pageFolder);
    m_alignAttr = alignAttr;

    const QStringView page(pageText);
    QString output;
    output.reserve(page.size() + page.size() / 16);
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
        output += page.sliced(copied, scanned.start - copied);
        rewriteTag(Tag(page, scanned), output);
        copied = scanned.end + 1;
    }
    output += page.sliced(copied);
    return output;
}

// The probe picks its reader by the name the page gives, so the name's choice is part of what
// is remembered about a file.
ProbeResult RewriteImgTags::measure(const QString &fileName, const QString &path, const QString &resolved)
{
    const bool gifName = fileName.contains(u".gif") || fileName.contains(u".GIF");
    const QString key = resolved + (gifName ? u"\n.gif" : u"\n");
    const QFileInfo named(path);
    ProbeResult probe = m_sizes->probe(key, [&] { return ProbeImage(named.fileName(), named.path()); });
    if (probe.kind == ImageKind::Jpg && !trustJpegSize(fileName, probe))
        probe = {ImageKind::Unknown, 0, 0};
    return probe;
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
    case O::AboveTop:
        m_host.appendLog(AnalysisMessages::aboveTopRefused());
        return std::nullopt;
    case O::OutsideRoot:
        m_host.appendLog(AnalysisMessages::outsideSiteRootRefused());
        return std::nullopt;
    case O::NoSiteRoot:
    case O::SiteRootMissing:
    case O::File:
        break;
    }
    if (!image.findable)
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

bool RewriteImgTags::askToUpdateSize(QStringView tagText)
{
    Prompter &prompter = m_host.prompter();
    const Answer answer = prompter.ask({AnalysisMessages::updateSizeQuestion(tagText), {}, Buttons::YesNoCancel,
                                        Icon::None, Answer::Yes});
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
QString RewriteImgTags::chooseSize(const Tag &tag, const SrcPath &image, const ImageLookup::Place &place)
{
    const TagAttribute *width = tag.anyCase(u"WIDTH");
    const TagAttribute *height = tag.anyCase(u"HEIGHT");
    bool keepSize = width || height;
    if (m_options.isChecked(Option::ChkQuerySize))
        keepSize = !askToUpdateSize(tag.text());

    const std::optional<ProbeResult> found = lookUp(image, place);
    const ProbeResult probe = found.value_or(ProbeResult{ImageKind::Unknown, 0, 0});
    QString size;
    if (probe.kind == ImageKind::Gif || probe.kind == ImageKind::Jpg)
        size = sizeText(probe, m_options.isChecked(Option::ChkDQwh));
    else if (found)
        m_host.appendLog(AnalysisMessages::imageNotFound());
    if (!keepSize)
        return size;
    if (width && height && height->nameStart < width->nameStart)
        return separated(tag, height) + separated(tag, width);
    return separated(tag, width) + separated(tag, height);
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
        if (m_options.value(Option::OptAlt) == 1)
            m_options.setAltAttr(u" ALT=\"" + htmlEscaped(fileName) + u'"');
        placed.newAlt = m_options.altAttr();
    }
    placed.newBorder = force || !placed.border ? m_options.borderAttr() : QString();
    placed.newAlign = force || !placed.align ? m_alignAttr : QString();
    return placed;
}

// SRC, the size, ALT, BORDER and ALIGN in that order, then every other attribute as written.
QString RewriteImgTags::assembleTag(const Tag &tag, const QString &size, const Placed &placed) const
{
    const TagAttribute *src = tag.exact(u"SRC");
    if (!src)
        src = tag.exact(u"src");
    if (!src)
        src = tag.exact(u"Src");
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
    QString left = leftOver(tag, {src, tag.anyCase(u"WIDTH"), tag.anyCase(u"HEIGHT")}, found);
    if (left == u" ")
        left.clear();

    QString srcOut = src->value(tag.page).toString();
    srcOut.replace(QChar(u'"'), QStringLiteral("&quot;"));
    const auto kept = [&](const TagAttribute *a) { return force ? QString() : separated(tag, a); };
    QString newTag = u"<IMG SRC=\"" + srcOut + u'"' + size + kept(placed.alt) + placed.newAlt + kept(placed.border)
        + placed.newBorder + kept(placed.align) + placed.newAlign + left + u'>';
    if (m_fitter)
        newTag = m_fitter(newTag);
    return newTag;
}

void RewriteImgTags::rewriteTag(const Tag &tag, QString &output)
{
    const QStringView tagText = tag.text();
    const TagAttribute *src = tag.exact(u"SRC");
    if (!src)
        src = tag.exact(u"src");
    if (!src)
        src = tag.exact(u"Src");
    if (!src) {
        output += tagText;
        return;
    }
    const auto keepAsItIs = [&] {
        output += tagText;
        logPair(tagText, tagText.toString());
    };
    if (tag.scanned.openQuote || tag.scanned.afterOpenQuote || src->valueEnd == src->valueStart) {
        keepAsItIs();
        return;
    }
    const auto path = SrcPath::fromSrc(src->value(tag.page), SrcPath::RootPaths::Kept);
    if (std::holds_alternative<SrcPath::Problem>(path)) {
        keepAsItIs();
        return;
    }
    const SrcPath &image = std::get<SrcPath>(path);
    const ImageLookup::Place place = m_lookup.locate(image);
    // A path from the root with nowhere to lead stays as it is, as it always has.
    if (place.outcome == ImageLookup::Place::Outcome::NoSiteRoot
        || place.outcome == ImageLookup::Place::Outcome::SiteRootMissing) {
        m_host.appendLog(place.outcome == ImageLookup::Place::Outcome::NoSiteRoot
                             ? AnalysisMessages::absolutePath()
                             : AnalysisMessages::siteRootMissing(place.detail));
        keepAsItIs();
        return;
    }

    const QString size = chooseSize(tag, image, place);
    const QString newTag = assembleTag(tag, size, placeAltBorderAlign(tag, image.fileName));
    output += newTag;
    m_splices.append({tag.start(), tag.end() + 1 - tag.start(), newTag});
    logPair(tagText, newTag);
}

} // namespace sorvane
