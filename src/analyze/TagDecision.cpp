#include "TagDecision.h"

#include "AnalysisMessages.h"
#include "ImgTagScanner.h"
#include "KeptMarkup.h"
#include "core/HtmlText.h"
#include "core/NumberBox.h"
#include "core/OptionSet.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace sorvane {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QString sizeText(const ProbeResult &probe, bool quoted)
{
    const QString w = QString::number(probe.width);
    const QString h = QString::number(probe.height);
    if (quoted)
        return u" WIDTH=\"" + w + u"\" HEIGHT=\"" + h + u'"';
    return u" WIDTH=" + w + u" HEIGHT=" + h;
}

// A tag as the scanner found it, read together with the page it stands in.
class Tag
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
struct Size {
    QString text;
    bool unquotedEnd = false;
    bool asWritten = false; // the tag's own WIDTH and HEIGHT
};

// What the new tag places after the size, beside the found attributes it keeps.
struct Placed {
    const TagAttribute *alt = nullptr;
    const TagAttribute *border = nullptr;
    const TagAttribute *align = nullptr;
    QString newAlt;
    QString newBorder;
    QString newAlign;
};

// The attribute text without the attributes the new tag places itself, each with the separator
// before it: the new tag carries that separator, so the text left holds the other attributes
// with their own, and a next run finds the same text left. An attribute glued to the end of one
// taken out keeps that one's separator, or gets a blank, so that it joins nothing before it.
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

// ALT, BORDER and ALIGN: the options' own in force mode or where the tag has none.
Placed placeAltBorderAlign(const Tag &tag, const TagImage &image, const DecisionRules &rules,
                           std::optional<QString> &fileNameAlt)
{
    Placed placed;
    placed.alt = tag.anyCase(u"ALT");
    placed.border = tag.anyCase(u"BORDER");
    placed.align = tag.anyCase(u"ALIGN");
    if (rules.force || !placed.alt) {
        if (rules.fileNameAlt) {
            fileNameAlt = fileNameAltAttr(image.fileName);
            placed.newAlt = *fileNameAlt;
        } else {
            placed.newAlt = quotedAttrForTag(rules.altAttr);
        }
    }
    placed.newBorder = rules.force || !placed.border ? quotedAttrForTag(rules.borderAttr) : QString();
    placed.newAlign = rules.force || !placed.align ? quotedAttrForTag(rules.alignAttr) : QString();
    return placed;
}

// The loading attributes in the rebuilt tag's style; a DECODING the tag has stays its own.
QString lazyAttributes(const Tag &tag)
{
    QString text = QStringLiteral(" LOADING=\"lazy\"");
    if (!tag.anyCase(u"DECODING"))
        text += QStringLiteral(" DECODING=\"async\"");
    return text;
}

// SRC, the size, ALT, BORDER and ALIGN in that order, then every other attribute as written.
QString assembleTag(const Tag &tag, const TagAttribute &src, const Size &size, const Placed &placed, bool force,
                    bool lazy)
{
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
    found.insert(found.end(), {&src, tag.anyCase(u"WIDTH"), tag.anyCase(u"HEIGHT")});
    QString left = leftOver(tag, found);
    if (left == u" ")
        left.clear();

    TagText text(u"<IMG SRC=\"" + quoteEscaped(src.value(tag.page)) + u'"');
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
bool readsAsBuilt(const Tag &tag, const TagAttribute &src, const QString &newTag, const Size &size,
                  const Placed &placed, bool force, bool lazy)
{
    ImgTagScanner scanner(newTag);
    ScannedTag again;
    if (!scanner.next(again) || again.start != 0 || again.end != newTag.size() - 1 || again.openQuote
        || again.attributes.isEmpty())
        return false;
    const Tag rebuilt(newTag, again);
    if (again.attributes.front().value(newTag) != quoteEscaped(src.value(tag.page)))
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
    const auto keptAlike = [&](QStringView name, const TagAttribute *original, bool kept) {
        return !kept || !original || valueOf(newTag, rebuilt.anyCase(name)) == valueOf(tag.page, original);
    };
    return keptAlike(u"WIDTH", tag.anyCase(u"WIDTH"), size.asWritten)
        && keptAlike(u"HEIGHT", tag.anyCase(u"HEIGHT"), size.asWritten) && keptAlike(u"ALT", placed.alt, !force)
        && keptAlike(u"BORDER", placed.border, !force) && keptAlike(u"ALIGN", placed.align, !force);
}

bool fitsASrcsetCandidate(WrittenSize written, const QList<SrcsetImage> &srcset)
{
    for (const SrcsetImage &c : srcset) {
        if (c.found == SrcsetImage::Found::Measured
            && fitOfSize(written, c.probe.width, c.probe.height, true) == SizeFit::Same)
            return true;
    }
    return false;
}

// A size that is one candidate's own (or the SRC's) is what a generator wrote: not stale.
bool fitsACandidate(WrittenSize written, const TagImage &image)
{
    if (image.srcset.isEmpty())
        return false;
    if (hasSize(image.probe) && fitOfSize(written, image.probe.width, image.probe.height, true) == SizeFit::Same)
        return true;
    return fitsASrcsetCandidate(written, image.srcset);
}

std::optional<int> pixels(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool hasSize(const ProbeResult &probe)
{
    return probe.kind != ImageKind::Unknown && probe.kind != ImageKind::EmptyFile && !probe.noIntrinsicSize;
}

std::optional<PixelSize> layoutSizeOf(const QList<SrcsetImage> &srcset, std::optional<PixelSize> src)
{
    QList<SizedCandidate> sized;
    sized.reserve(srcset.size());
    for (const SrcsetImage &c : srcset) {
        SizedCandidate one{c.candidate, std::nullopt};
        if (c.found == SrcsetImage::Found::Measured)
            one.size = PixelSize{c.probe.width, c.probe.height};
        sized.append(std::move(one));
    }
    return srcsetLayoutSize(sized, src);
}

ProbeResult sizingProbe(const TagImage &image)
{
    if (image.srcset.isEmpty())
        return image.probe;
    const std::optional<PixelSize> src
        = hasSize(image.probe) ? std::optional<PixelSize>(PixelSize{image.probe.width, image.probe.height}) : std::nullopt;
    const std::optional<PixelSize> layout = layoutSizeOf(image.srcset, src);
    if (!layout)
        return image.probe;
    ProbeResult probe = image.probe;
    if (!hasSize(probe)) {
        for (const SrcsetImage &c : image.srcset) {
            if (c.found == SrcsetImage::Found::Measured) {
                probe = c.probe;
                break;
            }
        }
    }
    probe.width = layout->width;
    probe.height = layout->height;
    return probe;
}

QList<SrcsetProblem> srcsetProblems(const QList<SrcsetImage> &srcset, std::optional<PixelSize> tagSize)
{
    QList<SrcsetProblem> problems;
    for (const SrcsetImage &c : srcset) {
        SrcsetProblem problem;
        problem.at = c.candidate.urlStart;
        problem.url = c.candidate.url;
        problem.image = c.path;
        problem.descriptorWidth = c.candidate.width;
        if (c.found == SrcsetImage::Found::Missing) {
            problem.kind = SrcsetProblem::Kind::Missing;
            problems.append(problem);
            continue;
        }
        if (c.found != SrcsetImage::Found::Measured)
            continue;
        problem.file = {c.probe.width, c.probe.height};
        if (c.candidate.descriptor == SrcsetCandidate::Descriptor::Width && c.candidate.width != c.probe.width) {
            problem.kind = SrcsetProblem::Kind::Width;
            problems.append(problem);
        }
        if (tagSize && !sameAspectRatio(problem.file, *tagSize)) {
            problem.kind = SrcsetProblem::Kind::Ratio;
            problem.tagSize = *tagSize;
            problems.append(problem);
        }
    }
    return problems;
}

std::optional<PixelSize> writtenPixels(QStringView page, const ScannedTag &tag)
{
    const std::optional<int> width = pixels(valueOf(page, tag.anyCase(page, u"WIDTH")));
    const std::optional<int> height = pixels(valueOf(page, tag.anyCase(page, u"HEIGHT")));
    if (!width || !height)
        return std::nullopt;
    return PixelSize{*width, *height};
}

QString decideSource(QStringView page, const ScannedTag &tag, const QList<SrcsetImage> &srcset,
                     std::optional<PixelSize> imgSize, const DecisionRules &rules)
{
    if (!rules.sizeSources || !imgSize || tag.picture == 0 || tag.ignored || tag.openQuote || tag.afterOpenQuote)
        return {};
    const std::optional<PixelSize> own = layoutSizeOf(srcset);
    // The same aspect ratio as the IMG's: the IMG's size serves, as generators leave it.
    if (!own || sameAspectRatio(*own, *imgSize))
        return {};
    const TagAttribute *width = tag.anyCase(page, u"WIDTH");
    const TagAttribute *height = tag.anyCase(page, u"HEIGHT");
    if (width || height) {
        const WrittenSize written{valueOf(page, width), valueOf(page, height)};
        const SizeFit fit = fitOfSize(written, own->width, own->height, rules.force);
        if (!rules.sizeRefresh || !isStale(fit) || fitsASrcsetCandidate(written, srcset))
            return {};
    }
    KeptMarkupEdit edit;
    edit.size = KeptMarkupEdit::Size{own->width, own->height};
    QString newTag = keptMarkupTag(page, tag, edit);
    if (newTag == tag.text(page) || !keptMarkupReadsAsBuilt(page, tag, edit, newTag))
        return {};
    return newTag;
}

DecisionRules DecisionRules::from(const OptionSet &options, const QString &alignAttr)
{
    DecisionRules rules;
    rules.sizeRefresh = options.isChecked(Option::ChkSizeRefresh);
    rules.querySize = options.isChecked(Option::ChkQuerySize);
    rules.quotedSize = options.isChecked(Option::ChkDQwh);
    rules.force = options.isChecked(Option::ChkSizeForce);
    rules.fileNameAlt = options.value(Option::OptAlt) == 1;
    // The run stores each page's file-name ALT in the options while other pages are read on
    // other threads: only the text the options give is read, and only when it is used.
    if (!rules.fileNameAlt)
        rules.altAttr = options.altAttr();
    rules.borderAttr = options.borderAttr();
    rules.alignAttr = alignAttr;
    rules.keepMarkup = options.isChecked(Option::ChkKeepMarkup);
    rules.sizeSources = rules.keepMarkup || options.isChecked(Option::ChkAllFormats);
    if (options.isChecked(Option::ChkLazyLoad)) {
        // The job refuses a count that is no number before any page; here it only makes none lazy.
        if (const Result<int> eager = eagerImageCount(options); eager.ok())
            rules.eagerImages = *eager;
    }
    return rules;
}

namespace {

// Where a finding about the tag's image points: its SRC, else its SRCSET.
qsizetype imageAt(QStringView page, const ScannedTag &tag)
{
    if (const TagAttribute *src = srcOf(page, tag))
        return src->valueStart;
    const TagAttribute *srcset = tag.anyCase(page, u"SRCSET");
    return srcset ? srcset->valueStart : tag.start;
}

} // namespace

TagReport notLookedUpReport(QStringView page, const ScannedTag &tag, const QString &why)
{
    TagReport report;
    report.tagStart = tag.start;
    report.tagEnd = tag.end;
    report.at = imageAt(page, tag);
    report.whyNotLookedUp = why;
    return report;
}

TagReport candidatesOnlyReport(QStringView page, const ScannedTag &tag, const QList<SrcsetImage> &srcset)
{
    TagReport report;
    report.tagStart = tag.start;
    report.tagEnd = tag.end;
    report.at = imageAt(page, tag);
    report.lookup = TagReport::Lookup::CandidatesOnly;
    report.width = valueOf(page, tag.anyCase(page, u"WIDTH")).toString();
    report.height = valueOf(page, tag.anyCase(page, u"HEIGHT")).toString();
    std::optional<PixelSize> size = writtenPixels(page, tag);
    if (!size)
        size = layoutSizeOf(srcset);
    report.srcsetProblems = srcsetProblems(srcset, size);
    return report;
}

TagReport reportOf(QStringView page, const ScannedTag &tag, const TagImage &image, const TagDecision &decision,
                   const QString &whyNotLookedUp)
{
    if (decision.newTag.isNull())
        return notLookedUpReport(page, tag, AnalysisMessages::keptAsWritten());
    if (!image.lookedUp)
        return notLookedUpReport(page, tag, whyNotLookedUp);
    const TagAttribute *width = tag.anyCase(page, u"WIDTH");
    const TagAttribute *height = tag.anyCase(page, u"HEIGHT");
    TagReport report;
    report.tagStart = tag.start;
    report.tagEnd = tag.end;
    report.at = imageAt(page, tag);
    const bool hasSrc = srcOf(page, tag);
    report.lookup = decision.measured    ? TagReport::Lookup::Measured
        : !hasSrc                        ? TagReport::Lookup::CandidatesOnly
        : image.probe.noIntrinsicSize    ? TagReport::Lookup::NoIntrinsicSize
        : image.probe.fileExists         ? TagReport::Lookup::NotAnImage
                                         : TagReport::Lookup::Missing;
    report.image = image.path;
    report.probe = decision.measured ? sizingProbe(image) : image.probe;
    report.fit = decision.fit;
    report.width = valueOf(page, width).toString();
    report.height = valueOf(page, height).toString();
    if (decision.measured && isStale(decision.fit))
        report.at = std::min(width->nameStart, height->nameStart);
    else if (decision.measured && (decision.fit == SizeFit::None || decision.fit == SizeFit::OneSide))
        report.at = tag.start;
    return report;
}

const TagAttribute *srcOf(QStringView page, const ScannedTag &tag)
{
    return tag.anyCase(page, u"SRC");
}

bool asksAboutEveryTag(const DecisionRules &rules)
{
    return rules.querySize && !rules.sizeRefresh;
}

TagDecision decide(QStringView page, const ScannedTag &scanned, const TagImage &image, const DecisionRules &rules,
                   std::optional<bool> update)
{
    const Tag tag(page, scanned);
    const TagAttribute *src = srcOf(page, scanned);
    const TagAttribute *width = tag.anyCase(u"WIDTH");
    const TagAttribute *height = tag.anyCase(u"HEIGHT");
    TagDecision decision;

    // The size the new tag carries: the one written in the tag when it has one (and query mode
    // does not say otherwise), else the image's own, else none.
    bool keepSize = width || height;
    if (asksAboutEveryTag(rules)) {
        decision.asks = true;
        if (update)
            keepSize = !*update;
    }
    const ProbeResult probe = image.lookedUp ? sizingProbe(image) : ProbeResult{ImageKind::Unknown, 0, 0};
    Size size;
    if (hasSize(probe))
        size = {sizeText(probe, rules.quotedSize), !rules.quotedSize};
    decision.measured = !size.text.isEmpty();
    const WrittenSize written{valueOf(page, width), valueOf(page, height)};
    decision.fit = decision.measured ? fitOfSize(written, probe.width, probe.height, rules.force) : SizeFit::Unjudged;
    if (isStale(decision.fit) && image.lookedUp && fitsACandidate(written, image))
        decision.fit = SizeFit::Same;
    // The refresh rule: a size the tag has stays unless it does not fit the image, and query
    // mode asks only about the tags the rule would change.
    if (rules.sizeRefresh && decision.measured) {
        const bool changes = decision.fit == SizeFit::None || isStale(decision.fit);
        keepSize = !changes;
        if (changes && rules.querySize) {
            decision.asks = true;
            if (update)
                keepSize = !*update;
        }
    }
    if (keepSize) {
        if (width && height && height->nameStart < width->nameStart)
            std::swap(width, height);
        TagText kept({});
        kept.append(tag, width);
        kept.append(tag, height);
        const bool unquotedEnd = kept.unquotedEnd();
        size = {kept.take(), unquotedEnd, true};
    }
    decision.asWritten = size.asWritten;

    // After the page's first images, a tag that has or gets a size and says nothing of its
    // loading: a lazy image without a size would move the page when it comes.
    const bool sized = size.asWritten ? width && height : !size.text.isEmpty();
    const bool lazy = rules.eagerImages && image.indexInPage >= *rules.eagerImages && sized && !tag.anyCase(u"LOADING");

    if (rules.keepMarkup) {
        // The author's tag with only its size, and its loading when asked, written in; ALT,
        // BORDER and ALIGN are the author's business here.
        KeptMarkupEdit edit;
        if (!size.asWritten && !size.text.isEmpty())
            edit.size = KeptMarkupEdit::Size{probe.width, probe.height};
        edit.lazy = lazy;
        QString newTag = keptMarkupTag(page, scanned, edit);
        if (keptMarkupReadsAsBuilt(page, scanned, edit, newTag))
            decision.newTag = std::move(newTag);
        return decision;
    }
    if (!src)
        return decision;
    const Placed placed = placeAltBorderAlign(tag, image, rules, decision.fileNameAlt);
    QString newTag = assembleTag(tag, *src, size, placed, rules.force, lazy);
    if (readsAsBuilt(tag, *src, newTag, size, placed, rules.force, lazy))
        decision.newTag = std::move(newTag);
    return decision;
}

} // namespace sorvane
