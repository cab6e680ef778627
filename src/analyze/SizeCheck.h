#pragma once

#include "core/OptionSet.h"

#include <QList>
#include <QString>

#include <memory>

namespace sorvane {

// One thing the check found in a page: where, what, and the sizes it is about.
struct SizeFinding {
    enum class Kind { MissingSize, StaleSize, MissingImage, UnknownImage, Skipped };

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
};

// "missing-size", "stale-size", "missing-image", "unknown-image", "skipped".
QString kindName(SizeFinding::Kind kind);

// path:line:column: kind: message, the form compilers and editors read.
QString findingLine(const SizeFinding &finding);

// Reads pages and reports the IMG tags whose size the analysis would add or refresh, and the
// images it could not size, without writing anything. It runs the analysis's own rewriter over
// each page (the one tag reader, lookup and probe), so it reports exactly what the analysis
// would do; a tag is stale-size exactly when the size-refresh rule would write its size anew.
// One object serves one run: each image is probed once.
class SizeCheck
{
public:
    // The options are copied; query mode never asks during a check.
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

    int pagesChecked() const { return m_pages; }
    int tagsChecked() const { return m_tags; }

private:
    class Rewriter;

    QString shown(const QString &image) const;

    std::unique_ptr<Rewriter> m_rewriter;
    QString m_shownFolder;
    int m_pages = 0;
    int m_tags = 0;
};

} // namespace sorvane
