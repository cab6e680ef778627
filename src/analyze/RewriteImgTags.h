#pragma once

#include "ImageLookup.h"
#include "SizeFit.h"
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
struct SrcPath;
struct TagAttribute;

// One tag the rewrite replaced: where it stood in the page text, and what stands there now.
struct TagSplice {
    qsizetype sourceStart = 0;
    qsizetype sourceLength = 0;
    QString newTag;
};

// What the rewrite found for one IMG tag with a SRC: the check reports from these what the
// analysis would do, without doing it.
struct TagReport {
    enum class Lookup { NotLookedUp, Missing, NotAnImage, NoIntrinsicSize, Measured };

    qsizetype tagStart = 0;
    qsizetype tagEnd = 0; // the '>'
    qsizetype at = 0;     // what a finding points at: the SRC value, or the size as written
    Lookup lookup = Lookup::NotLookedUp;
    QString whyNotLookedUp;
    QString image; // the file looked up
    ProbeResult probe;
    SizeFit fit = SizeFit::None;
    QString width; // as written; null when the tag has none
    QString height;
};

// Rebuilds the IMG tags of one page with the sizes of their images. A tag is read the way a
// browser's tokenizer reads it, and only the tags are rebuilt: every other character of the page
// is copied as it stands. Logs each tag as an old/new pair and asks in query mode. One object
// serves one run: it measures each image once, or once for the whole command when the runs
// share their image sizes.
class RewriteImgTags
{
public:
    RewriteImgTags(OptionSet &options, JobHost &host, ImageSizes *sharedSizes = nullptr);
    ~RewriteImgTags();

    // The page the next calls are for, named in query mode's question.
    void setPageName(const QString &path) { m_pageName = path; }

    // Applied to each new tag before it is used, so that it fits the page's encoding.
    void setTagFitter(std::function<QString(const QString &)> fitter) { m_fitter = std::move(fitter); }

    QString operator()(const QString &pageText, const QString &pageFolder, const QString &alignAttr);
    // The same work without the new page: the tags are rebuilt, logged and recorded in
    // splices(), from which a caller writes the page without holding a second copy of it.
    void rebuildTags(const QString &pageText, const QString &pageFolder, const QString &alignAttr);

    // The tags replaced by the last call, in page order.
    const QList<TagSplice> &splices() const { return m_splices; }
    QList<TagSplice> takeSplices() { return std::exchange(m_splices, {}); }
    // When set, each replaced tag goes here as soon as it is rebuilt instead of into splices(),
    // and each tag's reports into the other: a page with a great many tags is not held twice.
    void setSpliceSink(std::function<void(TagSplice &&)> sink) { m_spliceSink = std::move(sink); }
    void setReportSink(std::function<void(const TagReport &)> sink) { m_reportSink = std::move(sink); }

    // A rewriter on another thread than its options only reads them: the file-name ALT it would
    // have stored in them is left in fileNameAlt() for the options' own thread to store.
    void setOptionsReadOnly(bool readOnly) { m_optionsReadOnly = readOnly; }
    // The file-name ALT of the last tag of the last call that got one, if any did.
    const std::optional<QString> &fileNameAlt() const { return m_fileNameAlt; }

    // When on, each call keeps a report of every tag with a SRC, in page order.
    void setReporting(bool on) { m_reporting = on; }
    const QList<TagReport> &reports() const { return m_reports; }

private:
    class Tag;
    struct Size;
    struct Placed;

    void rewritePage(const QString &pageText, const QString &pageFolder, const QString &alignAttr, QString *output);
    void rewriteTag(const Tag &tag, QString &output);
    Size chooseSize(const Tag &tag, const SrcPath &image, const ImageLookup::Place &place);
    std::optional<ProbeResult> lookUp(const SrcPath &image, const ImageLookup::Place &place);
    bool keepWrittenSize(const Tag &tag, SizeFit fit, const ProbeResult &probe);
    void reportLookedUp(const Tag &tag, const QString &image, const ProbeResult &probe, bool measured, SizeFit fit);
    void reportNotLookedUp(const Tag &tag, const QString &why);
    Placed placeAltBorderAlign(const Tag &tag, const QString &fileName);
    QString assembleTag(const Tag &tag, const Size &size, const Placed &placed, bool lazy) const;
    bool readsAsBuilt(const Tag &tag, const TagAttribute &src, const QString &newTag, const Size &size,
                      const Placed &placed, bool lazy) const;
    bool makesLazy(const Tag &tag, bool sized) const;
    void keepMarkup(const Tag &tag, const Size &size, QString &output);
    void useNewTag(const Tag &tag, QString newTag, QString &output);
    void logPair(QStringView oldTag, const QString &newTag);
    bool askToUpdateSize(QStringView tagText, const ProbeResult &probe, bool measured);
    ProbeResult measure(const QString &fileName, const QString &path, const QString &resolved);
    QString noSizeLine(const ProbeResult &probe) const;

    OptionSet &m_options;
    JobHost &m_host;
    std::function<QString(const QString &)> m_fitter;
    std::function<void(TagSplice &&)> m_spliceSink;
    std::function<void(const TagReport &)> m_reportSink;
    QList<TagSplice> m_splices;
    QList<TagReport> m_reports;
    bool m_reporting = false;
    std::unique_ptr<ImageSizes> m_ownSizes;
    ImageSizes *m_sizes;
    ImageLookup m_lookup;
    QString m_alignAttr;
    QString m_pageName;
    bool m_optionsReadOnly = false;
    bool m_keepMarkup = false;
    std::optional<int> m_eagerImages; // set when the tags after that many are made lazy
    qsizetype m_imgIndex = 0;         // of the tag being rewritten, among the page's IMG tags
    std::optional<QString> m_fileNameAlt;
};

} // namespace sorvane
