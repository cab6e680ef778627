#pragma once

#include "PageEdits.h"

#include "core/FileWriter.h"
#include "core/JobHost.h"
#include "core/OptionSet.h"

#include <QList>

#include <algorithm>
#include <memory>
#include <functional>
#include <optional>

namespace sorvane {

class ImageSizes;
class KeptOriginals;
class WorkerPool;
class StagedPages;
struct PageOutcome;

// The HTML analysis command over the selection of a job host. The output folder name and the
// replacing mode are program-wide strings owned by the caller.
class AnalysisRun
{
public:
    AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir, const QString &replaceInPlace);

    // Finished when the run went to its end; Stopped when a message ended it early, Cancelled
    // when the host asked it to stop. A run ended early places nothing more: its staged files
    // are removed, unless it shares its staging, whose owner then drops them.
    JobResult run();
    bool wasCancelled() const { return m_cancelled; }

    // Threads for the pages (at least 1). A run that may ask about tags (query mode) uses one;
    // any other gives the same log, messages and files with any number.
    void setJobs(int jobs) { m_jobs = std::max(1, jobs); }
    // The threads a run takes unless told: the machine's cores, up to what still pays.
    static int defaultJobs();
    // The runs of one command share what they learn of images: each is probed once.
    void shareImageSizes(ImageSizes &sizes) { m_sizes = &sizes; }
    // ... and the threads their pages are done on.
    void shareWorkers(WorkerPool &workers) { m_workers = &workers; }
    // The runs of one command stage their files together, and the one told to commits them all
    // at its end (the caller commits them when that run ends early); a run on its own commits its
    // files itself.
    void shareStaging(StagedPages &staged, bool commitAtEnd)
    {
        m_sharedStaging = &staged;
        m_commitAtEnd = commitAtEnd;
    }
    // A folder that another run is writing is waited for (the default), or refused at once.
    void setWaitForLocks(bool wait) { m_waitForLocks = wait; }
    // Every entry is a page, whatever the case of its name (the pages were found in folders).
    void takeEveryEntryAsPage(bool every) { m_everyEntryIsPage = every; }

    const AnalysisTally &tally() const { return m_tally; }
    // The pages the run went through (all of them, unless it was stopped).
    int pagesDone() const { return m_pagesDone; }

    // A run with a sink writes nothing (no output folder, no copy, no page): each page that
    // would be placed goes to the sink instead.
    void setDryRun(DryRunSink sink) { m_dryRun = std::move(sink); }

private:
    bool runToEnd();
    QStringList pageList();
    std::optional<QString> prepareOutputFolder();
    int threadsFor(qsizetype pages) const;
    void placePage(const QString &name, const QString &outputFolder, PageOutcome &outcome);
    void reportWriteFailure(const QString &detail);
    void message(const QString &text, Icon icon);

    OptionSet &m_options;
    JobHost &m_host;
    QString &m_analysisOutDir;
    const QString &m_replaceInPlace;
    int m_jobs;
    AnalysisTally m_tally;
    // Where the pages placed go until they are committed: the run's own, or the command's.
    StagedPages *m_staged = nullptr;
    StagedPages *m_sharedStaging = nullptr;
    bool m_commitAtEnd = true;
    QString m_canonicalOutput; // the output folder as the file system finds it, links followed
    DryRunSink m_dryRun;
    ImageSizes *m_sizes = nullptr;
    WorkerPool *m_workers = nullptr;
    bool m_everyEntryIsPage = false;
    bool m_waitForLocks = true;
    // The originals recorded in the output folder; what may be written over is decided by it.
    KeptOriginals *m_originals = nullptr;
    bool m_cancelled = false;
    int m_pagesDone = 0;
};

} // namespace sorvane
