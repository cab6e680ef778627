#pragma once

#include "core/FileWriter.h"
#include "core/JobHost.h"
#include "core/OptionSet.h"

#include <QList>

#include <functional>
#include <optional>

namespace sorvane {

class ImageSizes;
class RewriteImgTags;
struct PageText;
struct TagSplice;

// What became of the pages of a run.
struct AnalysisTally {
    int written = 0;   // rewritten into the output folder, or replaced
    int unchanged = 0; // nothing to change, so the page and its copy were left alone
    int failed = 0;    // not written, not replaced, or skipped for an error

    AnalysisTally &operator+=(const AnalysisTally &other)
    {
        written += other.written;
        unchanged += other.unchanged;
        failed += other.failed;
        return *this;
    }
};

// A page as a run that writes nothing leaves it: the page as read and what the run would write.
struct DryRunPage {
    QString path;
    const QByteArray &original;
    const PageText &page;
    const QString &rewritten;
    const QList<TagSplice> &splices;
};

// Where a run that writes nothing hands each page it would place.
using DryRunSink = std::function<void(const DryRunPage &)>;

// The HTML analysis command over the selection of a job host. The output folder name and the
// replacing mode are program-wide strings owned by the caller.
class AnalysisRun
{
public:
    AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir, const QString &replaceInPlace);

    // True when the run went to its end; false when a message ended it early.
    bool run();

    // The runs of one command share what they learn of images: each is probed once.
    void shareImageSizes(ImageSizes &sizes) { m_sizes = &sizes; }
    // Every entry is a page, whatever the case of its name (the pages were found in folders).
    void takeEveryEntryAsPage(bool every) { m_everyEntryIsPage = every; }

    const AnalysisTally &tally() const { return m_tally; }

    // A run with a sink writes nothing (no output folder, no copy, no page): each page that
    // would be placed goes to the sink instead.
    void setDryRun(DryRunSink sink) { m_dryRun = std::move(sink); }

private:
    QStringList pageList();
    std::optional<QString> prepareOutputFolder();
    void analysePage(RewriteImgTags &rewrite, const QString &name, const QString &outputFolder,
                     const QString &alignAttr, bool onlyPage);
    std::optional<QByteArray> readPage(const QString &name, const QString &pagePath);
    // A page ready to be written, with the copy of its original that must be on disk first.
    struct PendingPage {
        QString path;
        QByteArray data;
        bool needsCopy = false;
        FileWrite copy;
    };
    void placePage(const QString &pagePath, const QString &targetPath, const QByteArray &original,
                   const PageText &page, const QString &rewritten);
    void planCopy(const QString &pagePath, const QString &targetPath, const QByteArray &original,
                  PendingPage &pending);
    void flushPending();
    void reportWriteFailure(const QString &detail);
    void message(const QString &text, Icon icon);

    OptionSet &m_options;
    JobHost &m_host;
    QString &m_analysisOutDir;
    const QString &m_replaceInPlace;
    AnalysisTally m_tally;
    DryRunSink m_dryRun;
    QList<PendingPage> m_pending;
    qsizetype m_pendingBytes = 0;
    ImageSizes *m_sizes = nullptr;
    bool m_everyEntryIsPage = false;
};

// Whether the rewritten page, written in the page's encoding, keeps every byte outside the
// replaced tags as the page had it.
bool keepsBytesOutsideTags(const PageText &page, const QString &rewritten, const QList<TagSplice> &splices);

} // namespace sorvane
