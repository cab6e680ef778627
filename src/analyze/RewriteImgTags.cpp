#include "RewriteImgTags.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "ImgTagScanner.h"

namespace sorvane {

RewriteImgTags::RewriteImgTags(const OptionSet &options, JobHost &host, ImageSizes *sharedSizes)
    : m_options(options)
    , m_host(host)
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
    PageTags tags(pageText, ScanReport::ImgAndBase);
    rewritePage(tags, pageFolder, alignAttr, nullptr);
}

void RewriteImgTags::rebuildTagsInBytes(QByteArrayView utf8, const QString &pageFolder, const QString &alignAttr)
{
    PageTags tags(Utf8Bytes(utf8), ScanReport::ImgAndBase);
    rewritePage(tags, pageFolder, alignAttr, nullptr);
}

void RewriteImgTags::rewritePage(const QString &pageText, const QString &pageFolder, const QString &alignAttr,
                                 QString *output)
{
    PageTags tags(pageText, ScanReport::ImgAndBase);
    rewritePage(tags, pageFolder, alignAttr, output);
    if (output)
        *output += QStringView(pageText).sliced(m_copied);
}

// Without an output the tags are still rebuilt, one at a time; an output is only made from a
// page held as text.
void RewriteImgTags::rewritePage(PageTags &tags, const QString &pageFolder, const QString &alignAttr, QString *output)
{
    m_splices.clear();
    m_fileNameAlt.reset();
    m_queryModeEnded = false;
    m_reports.clear();
    m_finder.startPage(pageFolder);
    m_rules = DecisionRules::from(m_options, alignAttr);
    m_imgIndex = -1;
    m_copied = 0;

    QString tagOnly;
    while (tags.next()) {
        const QStringView page = tags.text();
        const ScannedTag &scanned = tags.tag();
        if (scanned.kind == ScannedTag::Kind::Base) {
            // A <base> stays as written; it moves where the tags after it look.
            if (const TagAttribute *href = scanned.anyCase(page, u"href"); href && !scanned.openQuote)
                m_finder.setBase(href->value(page));
            continue;
        }
        ++m_imgIndex;
        // A tag the author marked, or one inside a marked element, is neither looked at nor changed.
        if (scanned.ignored)
            continue;
        if (!output) {
            rewriteTag(page, scanned, {tags.start(), tags.length()}, tagOnly);
            tagOnly.resize(0);
        } else {
            *output += page.sliced(m_copied, scanned.start - m_copied);
            rewriteTag(page, scanned, {tags.start(), tags.length()}, *output);
            m_copied = scanned.end + 1;
        }
        if (m_reportSink) {
            for (const TagReport &report : std::as_const(m_reports))
                m_reportSink(report);
            m_reports.clear();
        }
    }
}

// Yes and Cancel write the size anew; Cancel also ends query mode for the rest of the run.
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
        m_rules.querySize = false;
        m_queryModeEnded = true;
    }
    return true;
}

void RewriteImgTags::logPair(QStringView oldTag, const QString &newTag)
{
    m_host.appendLog(AnalysisMessages::tagPair(oldTag, newTag));
}

void RewriteImgTags::rewriteTag(QStringView page, const ScannedTag &tag, std::pair<qsizetype, qsizetype> inPage, QString &output)
{
    const QStringView tagText = tag.text(page);
    if (!srcOf(page, tag)) {
        output += tagText;
        return;
    }
    const auto keepAsItIs = [&] {
        output += tagText;
        logPair(tagText, tagText.toString());
    };
    const TagImageFinder::Located located = m_finder.locate(page, tag);
    if (located.keptAsItIs) {
        if (!located.logLine.isEmpty())
            m_host.appendLog(located.logLine);
        if (m_reporting)
            m_reports.append(notLookedUpReport(page, tag, located.whyNotLookedUp));
        keepAsItIs();
        return;
    }

    // The tag is decided by the rules as they stood when it was reached: a Cancel ends query
    // mode only for the tags after it.
    // The image is looked at before query mode asks, so that the question can say what "Yes"
    // writes.
    const DecisionRules rules = m_rules;
    TagImageFinder::Looked looked = m_finder.lookUp(located);
    looked.image.indexInPage = m_imgIndex;
    if (!looked.logLine.isEmpty())
        m_host.appendLog(looked.logLine);
    TagDecision decision = decide(page, tag, looked.image, rules);
    if (decision.asks) {
        const ProbeResult probe = looked.image.lookedUp ? looked.image.probe : ProbeResult{ImageKind::Unknown, 0, 0};
        decision = decide(page, tag, looked.image, rules, askToUpdateSize(tagText, probe, decision.measured));
    }
    if (decision.fileNameAlt)
        m_fileNameAlt = decision.fileNameAlt;
    if (m_reporting)
        m_reports.append(reportOf(page, tag, looked.image, decision, looked.whyNotLookedUp));
    if (decision.newTag.isNull()) {
        keepAsItIs();
        return;
    }
    QString newTag = m_fitter ? m_fitter(decision.newTag) : std::move(decision.newTag);
    output += newTag;
    logPair(tagText, newTag);
    if (m_spliceSink)
        m_spliceSink({inPage.first, inPage.second, std::move(newTag)});
    else
        m_splices.append({inPage.first, inPage.second, std::move(newTag)});
}

} // namespace sorvane
