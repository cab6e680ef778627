#pragma once

#include "PageEdits.h"
#include "TagDecision.h"
#include "TagImageFinder.h"
#include "core/ImageProbe.h"
#include "core/JobHost.h"
#include "core/OptionSet.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sorvane {

class ImageSizes;
class PageTags;
class Utf8Bytes;
struct ScannedTag;
enum class ScanReport;

// Rebuilds the IMG tags of one page with the sizes of their images. A tag is read the way a
// browser's tokenizer reads it, and only the tags are rebuilt: every other character of the page
// is copied as it stands. Each tag is as decide() makes it; this logs it as an old/new pair and
// asks in query mode. One object
// serves one run: it measures each image once, or once for the whole command when the runs
// share their image sizes.
class RewriteImgTags
{
public:
    // Query mode asks `questions`; without them each question takes its default answer (a run on
    // several threads never has query mode on).
    RewriteImgTags(const OptionSet &options, JobLog &log, ImageSizes *sharedSizes = nullptr,
                   Prompter *questions = nullptr);
    ~RewriteImgTags();

    // The page the next calls are for, named in query mode's question.
    void setPageName(const QString &path) { m_pageName = path; }

    // Applied to each new tag before it is used, so that it fits the page's encoding.
    void setTagFitter(std::function<QString(const QString &)> fitter) { m_fitter = std::move(fitter); }

    QString operator()(const QString &pageText, const QString &pageFolder, const QString &alignAttr);
    // The same work without the new page: the tags are rebuilt, logged and recorded in
    // splices(), from which a caller writes the page without holding a second copy of it.
    void rebuildTags(const QString &pageText, const QString &pageFolder, const QString &alignAttr);
    // The same for a page held as its UTF-8 bytes (scansAsUtf8Bytes()): the splices index the
    // bytes and hold the tags' lengths in bytes.
    void rebuildTagsInBytes(QByteArrayView utf8, const QString &pageFolder, const QString &alignAttr);
    // Or as its bytes in another encoding (Utf8Bytes(bytes, page)).
    void rebuildTagsInBytes(const Utf8Bytes &bytes, const QString &pageFolder, const QString &alignAttr);

    // The tags replaced by the last call, in page order.
    const QList<TagSplice> &splices() const { return m_splices; }
    QList<TagSplice> takeSplices() { return std::exchange(m_splices, {}); }
    // When set, each replaced tag goes here as soon as it is rebuilt instead of into splices(),
    // and each tag's reports into the other: a page with a great many tags is not held twice.
    void setSpliceSink(std::function<void(TagSplice &&)> sink) { m_spliceSink = std::move(sink); }
    void setReportSink(std::function<void(const TagReport &)> sink) { m_reportSink = std::move(sink); }

    // What the last call leaves for the run to store in the options, which it only reads: the
    // file-name ALT of the last tag that got one, and whether query mode was ended by Cancel.
    const std::optional<QString> &fileNameAlt() const { return m_fileNameAlt; }
    bool queryModeEnded() const { return m_queryModeEnded; }

    // When on, each call keeps a report of every tag with a SRC, in page order.
    void setReporting(bool on) { m_reporting = on; }
    const QList<TagReport> &reports() const { return m_reports; }

private:
    void rewritePage(const QString &pageText, const QString &pageFolder, const QString &alignAttr, QString *output);
    void startPage(const QString &pageFolder, const QString &alignAttr, QString *output);
    ScanReport scanReport() const;
    void rewriteTags(PageTags &tags);
    // `inPage`: the tag's start and length in the page, which its splice names; `page` is what
    // the tag's positions index.
    void rewriteTag(QStringView page, const ScannedTag &tag, std::pair<qsizetype, qsizetype> inPage);
    void decideTag(QStringView page, const ScannedTag &tag, std::pair<qsizetype, qsizetype> inPage,
                   const TagImage &image, const QString &whyNotLookedUp);
    void rewriteSources(QStringView page, const ScannedTag &img, const TagImage &image);
    void put(QStringView page, const ScannedTag &tag, QStringView text);
    void replace(QStringView page, const ScannedTag &tag, std::pair<qsizetype, qsizetype> inPage, QString newTag);
    void logPair(QStringView oldTag, const QString &newTag);
    bool askToUpdateSize(QStringView tagText, const ProbeResult &probe, bool measured);

    const OptionSet &m_options;
    JobLog &m_log;
    Prompter *m_questions;
    std::function<QString(const QString &)> m_fitter;
    std::function<void(TagSplice &&)> m_spliceSink;
    std::function<void(const TagReport &)> m_reportSink;
    QList<TagSplice> m_splices;
    QList<TagReport> m_reports;
    bool m_reporting = false;
    std::unique_ptr<ImageSizes> m_ownSizes;
    TagImageFinder m_finder;
    DecisionRules m_rules;
    qsizetype m_imgIndex = 0; // of the tag being rewritten, among the page's IMG tags
    QString *m_output = nullptr; // the new page, when one is made
    qsizetype m_copied = 0;      // how far the page is in it
    // The <source>s of the <picture> the scan is in, until its IMG decides them; from a page held
    // as bytes, each with its own text.
    struct HeldSource;
    QList<HeldSource> m_sources;
    QString m_pageName;
    std::optional<QString> m_fileNameAlt;
    bool m_queryModeEnded = false;
};

} // namespace sorvane
