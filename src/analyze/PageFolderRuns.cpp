#include "PageFolderRuns.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "PageLog.h"
#include "PagePipeline.h"
#include "StagedPages.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"
#include "core/WorkerPool.h"

#include <functional>
#include <memory>
#include <vector>

namespace sorvane {

namespace {

// The host as one run sees it: one folder's pages selected, the log, progress and questions
// of the whole. A run readied while the one before it still places its pages says what it has
// to say to a record, handed on when its turn comes, so that the log reads as if the runs had
// been one after the other.
class FolderHost : public JobHost, private Prompter
{
public:
    FolderHost(JobHost &whole, bool showResult, const PageFolder &folder, bool recording)
        : m_whole(whole)
        , m_showResult(showResult)
        , m_folder(folder)
        , m_recording(recording)
    {
    }

    // The run's turn: what it recorded is told, and the bar goes on from where the last stopped.
    void takeTurn()
    {
        if (m_recording) {
            m_recording = false;
            m_record.replay(m_whole);
        }
        m_base = m_whole.progressValue();
    }

    QString folder() const override { return m_folder.folder; }
    int entryCount() const override { return int(m_folder.pages.size()); }
    QString entryName(int index) const override { return m_folder.pages.at(index); }
    bool isSelected(int) const override { return true; }

    void clearLog() override {}
    void appendLog(const QString &text) override
    {
        if (m_recording)
            m_record.appendLog(text);
        else
            m_whole.appendLog(text);
    }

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

    // What a run asks before its pages are messages with only OK: recorded, they are answered so.
    Prompter &prompter() override { return m_recording ? static_cast<Prompter &>(*this) : m_whole.prompter(); }
    bool showsResultText() const override { return m_showResult && m_whole.showsResultText(); }
    void waitingForWork() override { m_whole.waitingForWork(); }
    bool cancelRequested() const override { return m_whole.cancelRequested(); }

private:
    Answer ask(const Prompt &prompt) override
    {
        m_record.tell(prompt);
        return prompt.defaultButton;
    }

    JobHost &m_whole;
    bool m_showResult;
    const PageFolder &m_folder;
    bool m_recording;
    PageLog m_record;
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
    // The pages of every folder go through one pipeline, the next folders readied while the
    // last pages of one are still being done; a run that may ask, or writes nothing, has its own.
    const int threads = int(std::min<qsizetype>(jobs > 0 ? jobs : AnalysisRun::defaultJobs(), pages));
    std::unique_ptr<PagePipeline> pipeline;
    if (!dryRun && !options.isChecked(Option::ChkQuerySize) && threads > 1)
        pipeline = std::make_unique<PagePipeline>(workers, threads);
    setWritebackWhileWriting(pipeline != nullptr);
    struct FolderRun {
        std::unique_ptr<FolderHost> host;
        std::unique_ptr<AnalysisRun> run;
        bool begun = false;
    };
    std::vector<FolderRun> runs(size_t(folders.size()));
    qsizetype readied = 0;
    std::function<void(qsizetype, bool)> ready;
    ready = [&](qsizetype index, bool recording) {
        const PageFolder &folder = folders.at(index);
        FolderRun &one = runs[size_t(index)];
        one.host = std::make_unique<FolderHost>(host, pages == 1, folder, recording);
        one.run = std::make_unique<AnalysisRun>(options, *one.host, analysisOutDir, replaceInPlace);
        AnalysisRun &run = *one.run;
        run.shareImageSizes(sizes);
        run.shareWorkers(workers);
        run.shareStaging(staged, index == folders.size() - 1);
        run.takeEveryEntryAsPage(folder.found);
        if (dryRun)
            run.setDryRun(dryRun);
        if (jobs > 0)
            run.setJobs(jobs);
        run.setWaitForLocks(waitForLocks);
        if (pipeline) {
            run.sharePipeline(*pipeline, [&] {
                while (readied < folders.size() && pipeline->wantsMore()) {
                    ready(readied, true);
                    ++readied;
                }
            });
        }
        one.begun = run.begin();
        if (pipeline && index == folders.size() - 1)
            pipeline->close();
    };
    int pagesDone = 0;
    bool cancelled = false;
    for (qsizetype index = 0; index < folders.size(); ++index) {
        const PageFolder &folder = folders.at(index);
        if ((cancelled = host.cancelRequested()))
            break;
        if (folders.size() > 1)
            host.appendLog(AnalysisMessages::folderHeader(folder.folder));
        if (index >= readied) {
            ready(index, false);
            ++readied;
        }
        FolderRun &one = runs[size_t(index)];
        one.host->takeTurn();
        AnalysisRun &run = *one.run;
        const bool finished = one.begun && run.runPages().finished();
        if (!finished)
            outcome.result.end = JobResult::End::Stopped;
        outcome.tally += run.tally();
        pagesDone += run.pagesDone();
        const int folderProgress = one.host->progressValue();
        cancelled = run.wasCancelled();
        one = {};
        if (cancelled)
            break;
        // A run that ended early moved no progress; its pages count as done all the same.
        host.setProgressValue(int(folderProgress == 0 ? host.progressValue() + 2 * folder.pages.size()
                                                      : host.progressValue()));
    }
    // The pages done ahead for folders not reached are dropped with their files.
    if (pipeline)
        pipeline->finish([&host] { host.waitingForWork(); });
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
