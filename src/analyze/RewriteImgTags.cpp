#include "RewriteImgTags.h"

#include "AnalysisMessages.h"
#include "ImgTagScanner.h"
#include "SrcPath.h"
#include "core/HtmlText.h"
#include "core/ImageProbe.h"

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

// The SRC the rewrite reads: exactly "SRC", else "src", else "Src", as pages have always been read.
template <typename Tag>
const TagAttribute *srcOf(const Tag &tag)
{
    for (const QStringView name : {u"SRC", u"src", u"Src"}) {
        if (const TagAttribute *src = tag.exact(name))
            return src;
    }
    return nullptr;
}

// An attribute's value as written; a null view when the tag has no such attribute.
template <typename Tag>
QStringView valueOf(const Tag &tag, const TagAttribute *attribute)
{
    return attribute ? attribute->value(tag.page) : QStringView();
}

} // namespace

RewriteImgTags::RewriteImgTags(OptionSet &options, JobHost &host)
    : m_options(options)
    , m_host(host)
{
}

QString RewriteImgTags::operator()(const QString &pageText, const QString &pageFolder, const QString &alignAttr)
{
    m_splices.clear();
    m_reports.clear();
    m_pageFolder = pageFolder;
    m_alignAttr = alignAttr;

    const QStringView page(pageText);
    QString output;
    output.reserve(page.size() + page.size() / 16);
    qsizetype copied = 0;
    forEachImgTag(page, [&](const ScannedTag &scanned) {
        output += page.sliced(copied, scanned.start - copied);
        rewriteTag(Tag(page, scanned), output);
        copied = scanned.end + 1;
    });
    output += page.sliced(copied);
    return output;
}

ProbeResult RewriteImgTags::measure(const QString &fileName, const QString &folder)
{
    // Pages name the same few images over and over, and the files do not change during a run.
    const QString path = JoinPath(fileName, folder);
    if (const auto known = m_measured.constFind(path); known != m_measured.cend())
        return *known;
    ProbeResult probe = ProbeImage(fileName, folder);
    if (probe.kind == ImageKind::Jpg && !trustJpegSize(fileName, probe))
        probe = {ImageKind::Unknown, 0, 0, false, probe.fileExists};
    m_measured.insert(path, probe);
    return probe;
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
QString RewriteImgTags::chooseSize(const Tag &tag, const SrcPath &image)
{
    const TagAttribute *width = tag.anyCase(u"WIDTH");
    const TagAttribute *height = tag.anyCase(u"HEIGHT");
    const bool refresh = m_options.isChecked(Option::ChkSizeRefresh);
    bool keepSize = width || height;
    // Without the refresh rule every tag is asked about, before its image is looked at.
    if (!refresh && m_options.isChecked(Option::ChkQuerySize))
        keepSize = !askToUpdateSize(tag.text());

    const QString imageFolder = image.folder.isEmpty() ? m_pageFolder : JoinPath(image.folder, m_pageFolder);
    const ProbeResult probe = image.findable ? measure(image.fileName, imageFolder) : ProbeResult{ImageKind::Unknown, 0, 0};
    QString size;
    if (probe.kind == ImageKind::Gif || probe.kind == ImageKind::Jpg)
        size = sizeText(probe, m_options.isChecked(Option::ChkDQwh));
    else
        m_host.appendLog(AnalysisMessages::imageNotFound());

    const bool measured = !size.isEmpty();
    const SizeFit fit = measured ? fitOfSize({valueOf(tag, width), valueOf(tag, height)}, probe.width, probe.height,
                                             m_options.isChecked(Option::ChkSizeForce))
                                 : SizeFit::Unjudged;
    if (refresh && measured)
        keepSize = keepWrittenSize(tag, fit);
    if (m_reporting)
        reportLookedUp(tag, JoinPath(image.fileName, imageFolder), probe, measured, fit);

    if (!keepSize)
        return size;
    if (width && height && height->nameStart < width->nameStart)
        return separated(tag, height) + separated(tag, width);
    return separated(tag, width) + separated(tag, height);
}

// The refresh rule: a size the tag has stays unless it does not fit the image, and query mode
// asks only about the tags the rule would change.
bool RewriteImgTags::keepWrittenSize(const Tag &tag, SizeFit fit)
{
    const bool changes = fit == SizeFit::None || isStale(fit);
    if (changes && m_options.isChecked(Option::ChkQuerySize))
        return !askToUpdateSize(tag.text());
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
    report.lookup = measured ? TagReport::Lookup::Measured
        : probe.fileExists   ? TagReport::Lookup::NotAnImage
                             : TagReport::Lookup::Missing;
    report.image = image;
    report.probe = probe;
    report.fit = fit;
    report.width = valueOf(tag, width).toString();
    report.height = valueOf(tag, height).toString();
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
        reportNotLookedUp(tag, src->valueEnd == src->valueStart ? AnalysisMessages::emptySrc() : AnalysisMessages::openQuote());
        keepAsItIs();
        return;
    }
    const auto path = SrcPath::fromSrc(src->value(tag.page));
    if (const SrcPath::Problem *problem = std::get_if<SrcPath::Problem>(&path)) {
        if (*problem == SrcPath::Problem::Absolute)
            m_host.appendLog(AnalysisMessages::absolutePath());
        reportNotLookedUp(tag, *problem == SrcPath::Problem::Absolute ? AnalysisMessages::rootPathNotLookedUp()
                                                                     : AnalysisMessages::unusableSrc());
        keepAsItIs();
        return;
    }
    const SrcPath &image = std::get<SrcPath>(path);

    const QString size = chooseSize(tag, image);
    const QString newTag = assembleTag(tag, size, placeAltBorderAlign(tag, image.fileName));
    output += newTag;
    m_splices.append({tag.start(), tag.end() + 1 - tag.start(), newTag});
    logPair(tagText, newTag);
}

} // namespace sorvane
