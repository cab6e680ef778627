#pragma once

#include "TagDecision.h"
#include "core/OptionSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace sorvane {

class ImageSizes;
class LineCursor;
class PageTags;

// One thing the check found in a page: where, what, and the sizes it is about.
struct SizeFinding {
    enum class Kind {
        MissingSize,
        StaleSize,
        MissingImage,
        UnknownImage,
        NoIntrinsicSize,
        SrcsetMissing, // a srcset candidate's file is not there
        SrcsetWidth,   // a width descriptor is not its file's width
        SrcsetRatio,   // a candidate's aspect ratio is not its tag's
        Skipped,       // the last: the counts run up to it
    };

    QString page;   // as the caller named it
    int line = 0;   // from 1; CR LF, LF and CR each end a line
    int column = 0; // from 1, in characters (not bytes) of the page's own encoding
    Kind kind = Kind::Skipped;
    QString message;
    QString tag;   // the tag as written
    QString image; // the file looked up, below the shown folder relative to it; empty when none was
    int imageWidth = 0;
    int imageHeight = 0;
    QString tagWidth; // as written; null when the tag has none
    QString tagHeight;
    bool pageUnread = false; // the page itself could not be read (kind Skipped)
};

// "missing-size", "stale-size", "missing-image", "unknown-image", "no-intrinsic-size",
// "srcset-missing", "srcset-width", "srcset-ratio", "skipped".
QString kindName(SizeFinding::Kind kind);

// path:line:column: kind: message, the form compilers and editors read.
QString findingLine(const SizeFinding &finding);

// Reads pages and reports the IMG tags whose size the analysis would add or refresh, and the
// images it could not size, without writing anything. Each tag goes through the analysis's own
// tag reader, lookup, probe and decide(), so it reports exactly what the analysis would do; a
// tag is stale-size exactly when the size-refresh rule would write its size anew. A
// tag without WIDTH and HEIGHT whose image is an SVG without an intrinsic size is
// no-intrinsic-size: the analysis writes it no size, and it shows as wide as its container.
// Each candidate of a SRCSET (of an IMG or a <source>) is held to its file: srcset-missing,
// srcset-width, srcset-ratio.
// One object serves one run: each image is probed once, on however many threads.
class SizeCheck
{
public:
    // The options are read here and not kept; query mode never asks during a check.
    explicit SizeCheck(const OptionSet &options);
    ~SizeCheck();
    SizeCheck(const SizeCheck &) = delete;
    SizeCheck &operator=(const SizeCheck &) = delete;

    // Image paths below this folder are shown relative to it (the working folder at first).
    void setShownFolder(const QString &folder);

    // The findings of the page file at `path`; its images are looked up from its folder.
    QList<SizeFinding> checkPage(const QString &path);
    // The findings of a page text already read; `path` only names the page in them.
    QList<SizeFinding> checkText(const QString &text, const QString &pageFolder, const QString &path);
    // The pages checked on `threads` threads (0: one a core), each page's findings handed to
    // `take` on the calling thread, in page order, as soon as the pages before it are done, and
    // `pageDone` called after each page's. While the calling thread waits, it calls `waiting`
    // every few dozen milliseconds; when `stop` says so, no more pages are handed on. The threads
    // are the caller's pool's, or the check's own. On one thread the findings are handed on as
    // they are found, a few at a time, so that a page with a great many is never held with all
    // of them. Returns the number of pages handed on.
    qsizetype checkPages(const QStringList &paths, int threads, const std::function<void(QList<SizeFinding>)> &take,
                         const std::function<void()> &waiting = {}, const std::function<bool()> &stop = {},
                         const std::function<void()> &pageDone = {});

    int pagesChecked() const { return m_pages; }
    int tagsChecked() const { return m_tags; }
    // How many image files have been probed.
    int imagesProbed() const;

private:
    class TagWalker;

    using Give = std::function<void(SizeFinding &&)>;
    QList<SizeFinding> checkPage(TagWalker &walker, const QString &path);
    void checkPage(TagWalker &walker, const QString &path, const Give &give);
    void checkText(TagWalker &walker, const QString &text, const QString &pageFolder, const QString &path,
                   const Give &give);
    void checkTags(TagWalker &walker, PageTags &tags, LineCursor &cursor, const QString &pageFolder,
                   const QString &path, const Give &give);
    QString shown(const QString &image) const;

    std::unique_ptr<ImageSizes> m_sizes;
    const QString m_siteRoot;
    const bool m_allFormats;
    const DecisionRules m_rules;
    std::unique_ptr<TagWalker> m_walker;
    QString m_shownFolder;
    std::atomic<int> m_pages = 0;
    std::atomic<int> m_tags = 0;
};

} // namespace sorvane
