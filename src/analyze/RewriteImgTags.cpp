#include "RewriteImgTags.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "ImgTagScanner.h"

#include <algorithm>

namespace sorvane {

struct RewriteImgTags::HeldSource {
    ScannedTag tag;
    QString text; // null: the page's
    std::pair<qsizetype, qsizetype> inPage;
};

RewriteImgTags::RewriteImgTags(const OptionSet &options, JobLog &log, ImageSizes *sharedSizes, Prompter *questions)
    : m_options(options)
    , m_log(log)
    , m_questions(questions)
    , m_ownSizes(sharedSizes ? nullptr : std::make_unique<ImageSizes>())
    , m_finder(options.text(Option::TxtSiteRoot), options.isChecked(Option::ChkAllFormats),
               sharedSizes ? *sharedSizes : *m_ownSizes)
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

void RewriteImgTags::rebuildTagsInBytes(QByteArrayView utf8, const QString &pageFolder, const QString &alignAttr)
{
    rebuildTagsInBytes(Utf8Bytes(utf8), pageFolder, alignAttr);
}

void RewriteImgTags::rebuildTagsInBytes(const Utf8Bytes &bytes, const QString &pageFolder, const QString &alignAttr)
{
    startPage(pageFolder, alignAttr, nullptr);
    PageTags tags(bytes, scanReport());
    rewriteTags(tags);
}

// Without an output the tags are still rebuilt, one at a time.
void RewriteImgTags::rewritePage(const QString &pageText, const QString &pageFolder, const QString &alignAttr,
                                 QString *output)
{
    startPage(pageFolder, alignAttr, output);
    PageTags tags(pageText, scanReport());
    rewriteTags(tags);
    if (output)
        *output += QStringView(pageText).sliced(m_copied);
    m_output = nullptr;
}

void RewriteImgTags::startPage(const QString &pageFolder, const QString &alignAttr, QString *output)
{
    m_splices.clear();
    m_fileNameAlt.reset();
    m_queryModeEnded = false;
    m_reports.clear();
    m_finder.startPage(pageFolder);
    m_rules = DecisionRules::from(m_options, alignAttr);
    m_imgIndex = -1;
    m_output = output;
    m_copied = 0;
    m_sources.clear();
}

ScanReport RewriteImgTags::scanReport() const
{
    return m_rules.sizeSources ? ScanReport::ImgBaseAndSource : ScanReport::ImgAndBase;
}

// An output is only made from a page held as text.
void RewriteImgTags::rewriteTags(PageTags &tags)
{
    while (tags.next()) {
        const QStringView page = tags.text();
        const ScannedTag &scanned = tags.tag();
        if (scanned.kind == ScannedTag::Kind::Base) {
            // A <base> stays as written; it moves where the tags after it look.
            if (const TagAttribute *href = scanned.anyCase(page, u"href"); href && !scanned.openQuote)
                m_finder.setBase(href->value(page));
            continue;
        }
        if (scanned.kind == ScannedTag::Kind::Source) {
            // A source is sized by its IMG's aspect ratio, so it waits for the IMG of its picture:
            // from a page held as bytes, with its own text, which is gone by then.
            if (!m_sources.isEmpty() && m_sources.back().tag.picture != scanned.picture)
                m_sources.clear();
            if (scanned.picture != 0 && !scanned.ignored)
                m_sources.append({scanned, tags.inBytes() ? page.toString() : QString(),
                                  {tags.start(), tags.length()}});
            continue;
        }
        ++m_imgIndex;
        // A tag the author marked, or one inside a marked element, is neither looked at nor changed.
        if (!scanned.ignored)
            rewriteTag(page, scanned, {tags.start(), tags.length()});
        m_sources.clear();
        if (m_reportSink) {
            for (const TagReport &report : std::as_const(m_reports))
                m_reportSink(report);
            m_reports.clear();
        }
    }
}

// The page as it stands up to the tag, then `text` in its place.
void RewriteImgTags::put(QStringView page, const ScannedTag &tag, QStringView text)
{
    if (!m_output)
        return;
    *m_output += page.sliced(m_copied, tag.start - m_copied);
    *m_output += text;
    m_copied = tag.end + 1;
}

void RewriteImgTags::replace(QStringView page, const ScannedTag &tag, std::pair<qsizetype, qsizetype> inPage, QString newTag)
{
    put(page, tag, newTag);
    logPair(tag.text(page), newTag);
    if (m_spliceSink)
        m_spliceSink({inPage.first, inPage.second, std::move(newTag)});
    else
        m_splices.append({inPage.first, inPage.second, std::move(newTag)});
}

// The sources of the IMG's picture, before the IMG itself, so that the page stays in order.
void RewriteImgTags::rewriteSources(QStringView page, const ScannedTag &img, const TagImage &image)
{
    if (m_sources.isEmpty() || m_sources.front().tag.picture != img.picture || !image.lookedUp)
        return;
    const ProbeResult probe = sizingProbe(image);
    if (probe.width <= 0 || probe.height <= 0 || probe.noIntrinsicSize)
        return;
    const PixelSize imgSize{probe.width, probe.height};
    for (const HeldSource &held : std::as_const(m_sources)) {
        const QStringView text = held.text.isNull() ? page : QStringView(held.text);
        const QString newTag = decideSource(text, held.tag, m_finder.lookUpSrcset(text, held.tag), imgSize, m_rules);
        if (!newTag.isNull())
            replace(text, held.tag, held.inPage, m_fitter ? m_fitter(newTag) : newTag);
    }
}

// Yes and Cancel write the size anew; Cancel also ends query mode for the rest of the run.
bool RewriteImgTags::askToUpdateSize(QStringView tagText, const ProbeResult &probe, bool measured)
{
    if (!m_questions)
        return true;
    const QString question
        = AnalysisMessages::updateSizeQuestion(tagText, m_pageName, probe.width, probe.height, measured);
    const Answer answer = m_questions->ask({question, {}, Buttons::YesNoCancel, Icon::None, Answer::Yes});
    if (answer == Answer::No)
        return false;
    if (answer == Answer::Cancel) {
        m_questions->ask({AnalysisMessages::queryModeOff(), {}, Buttons::Ok, Icon::None, Answer::Ok});
        m_rules.querySize = false;
        m_queryModeEnded = true;
    }
    return true;
}

void RewriteImgTags::logPair(QStringView oldTag, const QString &newTag)
{
    m_log.appendLog(AnalysisMessages::tagPair(oldTag, newTag));
}

void RewriteImgTags::rewriteTag(QStringView page, const ScannedTag &tag, std::pair<qsizetype, qsizetype> inPage)
{
    const QStringView tagText = tag.text(page);
    const auto keepAsItIs = [&] {
        put(page, tag, tagText);
        logPair(tagText, tagText.toString());
    };
    if (!srcOf(page, tag)) {
        // Only the author's markup can take a size without a SRC: a rebuilt tag begins with one.
        if (!m_rules.keepMarkup)
            return;
        TagImage image = m_finder.candidatesOnly(page, tag);
        if (image.srcset.isEmpty())
            return;
        image.indexInPage = m_imgIndex;
        const bool lookedAt = std::any_of(image.srcset.cbegin(), image.srcset.cend(), [](const SrcsetImage &c) {
            return c.found != SrcsetImage::Found::NotLookedUp;
        });
        if (lookedAt && sizingProbe(image).width <= 0)
            m_log.appendLog(AnalysisMessages::imageNotFound());
        decideTag(page, tag, inPage, image, {});
        return;
    }
    const TagImageFinder::Located located = m_finder.locate(page, tag);
    if (located.keptAsItIs) {
        if (!located.logLine.isEmpty())
            m_log.appendLog(located.logLine);
        if (m_reporting)
            m_reports.append(notLookedUpReport(page, tag, located.whyNotLookedUp));
        keepAsItIs();
        return;
    }

    // The image is looked at before query mode asks, so that the question can say what "Yes"
    // writes.
    TagImageFinder::Looked looked = m_finder.lookUp(located);
    looked.image.indexInPage = m_imgIndex;
    looked.image.srcset = m_finder.lookUpSrcset(page, tag);
    // A SRC without a size of its own says "no size written" only when no candidate gives one.
    const bool sizedByCandidates
        = looked.image.lookedUp && looked.image.probe.width == 0 && sizingProbe(looked.image).width > 0;
    if (!looked.logLine.isEmpty() && !sizedByCandidates)
        m_log.appendLog(looked.logLine);
    decideTag(page, tag, inPage, looked.image, looked.whyNotLookedUp);
}

// The tag's sources, then the tag as decide() makes it, asking first in query mode.
void RewriteImgTags::decideTag(QStringView page, const ScannedTag &tag, std::pair<qsizetype, qsizetype> inPage,
                               const TagImage &image, const QString &whyNotLookedUp)
{
    const QStringView tagText = tag.text(page);
    // The tag is decided by the rules as they stood when it was reached: a Cancel ends query
    // mode only for the tags after it.
    const DecisionRules rules = m_rules;
    rewriteSources(page, tag, image);
    TagDecision decision = decide(page, tag, image, rules);
    if (decision.asks) {
        const ProbeResult probe = image.lookedUp ? sizingProbe(image) : ProbeResult{ImageKind::Unknown, 0, 0};
        decision = decide(page, tag, image, rules, askToUpdateSize(tagText, probe, decision.measured));
    }
    if (decision.fileNameAlt)
        m_fileNameAlt = decision.fileNameAlt;
    if (m_reporting)
        m_reports.append(reportOf(page, tag, image, decision, whyNotLookedUp));
    if (decision.newTag.isNull()) {
        put(page, tag, tagText);
        logPair(tagText, tagText.toString());
        return;
    }
    replace(page, tag, inPage, m_fitter ? m_fitter(decision.newTag) : std::move(decision.newTag));
}

} // namespace sorvane
