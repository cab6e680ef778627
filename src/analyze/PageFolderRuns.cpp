#include "PageFolderRuns.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "StagedPages.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"
#include "core/WorkerPool.h"

namespace sorvane {

namespace {

// The host as one run sees it: one folder's pages selected, the log, progress and questions
// of the whole.
class FolderHost : public JobHost
{
public:
    FolderHost(JobHost &whole, bool showResult)
        : m_whole(whole)
        , m_showResult(showResult)
    {
    }

    void select(const PageFolder &folder)
    {
        m_folder = folder;
        m_base = m_whole.progressValue();
    }

    QString folder() const override { return m_folder.folder; }
    int entryCount() const override { return int(m_folder.pages.size()); }
    QString entryName(int index) const override { return m_folder.pages.at(index); }
    bool isSelected(int) const override { return true; }

    void clearLog() override {}
    void appendLog(const QString &text) override { m_whole.appendLog(text); }

    QString resultText() const override { return m_whole.resultText(); }
    void setResultText(const QString &text) override
    {
        if (m_showResult)
            m_whole.setResultText(text);
    }

    // Each run counts from 0 to twice its pages; the whole bar goes on from where the last stopped.
    void setProgressMaximum(int) override {}
    void setProgressValue(int value) override { m_whole.setProgressValue(m_base + value); }
    int progressValue() const override { return m_whole.progressValue() - m_base; }
    void setProgressCaption(const QString &caption) override { m_whole.setProgressCaption(caption); }

    Prompter &prompter() override { return m_whole.prompter(); }
    bool showsResultText() const override { return m_showResult && m_whole.showsResultText(); }
    void waitingForWork() override { m_whole.waitingForWork(); }
    bool cancelRequested() const override { return m_whole.cancelRequested(); }

private:
    JobHost &m_whole;
    bool m_showResult;
    PageFolder m_folder;
    int m_base = 0;
};

} // namespace

PageFolderOutcome analysePageFolders(OptionSet &options, JobHost &host, const QList<PageFolder> &folders,
                                     QString &analysisOutDir, const QString &replaceInPlace, const DryRunSink &dryRun, int jobs,
                                     bool waitForLocks)
{
    qsizetype pages = 0;
    for (const PageFolder &folder : folders)
        pages += folder.pages.size();
    host.clearLog();

    PageFolderOutcome outcome;
    if (folders.isEmpty()) {
        host.prompter().ask({AnalysisMessages::noPages(), {}, Buttons::Ok, Icon::None, Answer::Ok});
        outcome.result.end = JobResult::End::Stopped;
        return outcome;
    }
    host.setProgressMaximum(int(2 * pages));
    host.setProgressValue(0);
    ImageSizes sizes;
    WorkerPool workers;
    // One staging for all the folders: their copies are on disk together before any page is
    // replaced, and the command pays for the flushes once, not once a folder.
    StagedPages staged;
    // All the folders at once, in one order, so that two commands never wait for each other.
    if (!dryRun) {
        QList<std::pair<QString, QString>> claimed;
        const QString outDir = analysisOutDir.isEmpty() ? ProgramWords::AnalysisOutDir : analysisOutDir;
        for (const PageFolder &folder : folders)
            claimed.append({folder.folder, JoinPath(outDir, folder.folder)});
        if (staged.claimFolders(host, claimed, waitForLocks).failed()) {
            outcome.result.end = host.cancelRequested() ? JobResult::End::Cancelled : JobResult::End::Stopped;
            return outcome;
        }
    }
    FolderHost folderHost(host, pages == 1);
    int pagesDone = 0;
    bool cancelled = false;
    for (const PageFolder &folder : folders) {
        if ((cancelled = host.cancelRequested()))
            break;
        folderHost.select(folder);
        if (folders.size() > 1)
            host.appendLog(AnalysisMessages::folderHeader(folder.folder));
        AnalysisRun run(options, folderHost, analysisOutDir, replaceInPlace);
        run.shareImageSizes(sizes);
        run.shareWorkers(workers);
        run.shareStaging(staged, &folder == &folders.constLast());
        run.takeEveryEntryAsPage(folder.found);
        if (dryRun)
            run.setDryRun(dryRun);
        if (jobs > 0)
            run.setJobs(jobs);
        run.setWaitForLocks(waitForLocks);
        if (!run.run().finished())
            outcome.result.end = JobResult::End::Stopped;
        outcome.tally += run.tally();
        pagesDone += run.pagesDone();
        if ((cancelled = run.wasCancelled()))
            break;
        // A run that ended early moved no progress; its pages count as done all the same.
        host.setProgressValue(int(folderHost.progressValue() == 0 ? host.progressValue() + 2 * folder.pages.size()
                                                                  : host.progressValue()));
    }
    if (cancelled) {
        outcome.result.end = JobResult::End::Cancelled;
        // The pages staged are not placed: the staging removes them as it goes. Those counted
        // as written were placed before the stop.
        host.setProgressCaption(AnalysisMessages::stopped());
        host.appendLog(AnalysisMessages::cancelled(pagesDone, int(pages)));
        return outcome;
    }
    // The last run ended early and left the others' files staged.
    if (!staged.isEmpty())
        staged.commit(host, outcome.tally);
    return outcome;
}

} // namespace sorvane
