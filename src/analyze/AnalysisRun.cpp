#include "AnalysisRun.h"

#include "AnalysisMessages.h"
#include "ImageSizes.h"
#include "KeptOriginals.h"
#include "PagePipeline.h"
#include "PageEncoding.h"
#include "PageName.h"
#include "PageWork.h"
#include "RewriteImgTags.h"
#include "core/NumberBox.h"
#include "StagedPages.h"
#include "core/FileErrors.h"
#include "core/FileSystem.h"
#include "core/FileWriter.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"
#include "core/TextFile.h"
#include "core/WorkerPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>

namespace sorvane {

namespace {


// Whether the folder is the other one or lies above it.
bool isAtOrAbove(const QString &folder, const QString &other)
{
    return other == folder || folder == u"/" || other.startsWith(folder + u'/');
}

} // namespace

AnalysisRun::AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir,
                         const QString &replaceInPlace)
    : m_options(options)
    , m_host(host)
    , m_analysisOutDir(analysisOutDir)
    , m_replaceInPlace(replaceInPlace)
    , m_jobs(defaultJobs())
{
}

int AnalysisRun::defaultJobs()
{
    // One thread places every page the others make: past about eight workers it is the one they
    // all wait for, and more of them only crowd the cores and the folders' locks.
    constexpr int MostWorthwhile = 8;
    return std::clamp(QThread::idealThreadCount(), 1, MostWorthwhile);
}

JobResult AnalysisRun::run()
{
    const bool toEnd = runToEnd();
    return {toEnd ? JobResult::End::Finished : m_cancelled ? JobResult::End::Cancelled : JobResult::End::Stopped, 0};
}

bool AnalysisRun::runToEnd()
{
    m_tally = {};
    m_cancelled = false;
    m_pagesDone = 0;
    m_host.clearLog();
    const QStringList pages = pageList();
    const QString alignAttr = m_options.alignAttr();
    if (m_options.isChecked(Option::ChkLazyLoad)) {
        if (const Result<int> eager = eagerImageCount(m_options); eager.failed()) {
            message(eager.error(), Icon::None);
            return false;
        }
    }
    if (pages.isEmpty()) {
        message(AnalysisMessages::noPages(), Icon::None);
        return false;
    }
    const std::optional<QString> outputFolder = m_dryRun ? JoinPath(m_analysisOutDir, m_host.folder()) : prepareOutputFolder();
    if (!outputFolder)
        return false;
    std::unique_ptr<StagedPages> ownStaged;
    m_staged = m_sharedStaging ? m_sharedStaging : (ownStaged = std::make_unique<StagedPages>()).get();
    // The folders are this run's until the last of the command's files is placed.
    if (!m_dryRun) {
        if (m_staged->claimFolders(m_host, {{m_host.folder(), *outputFolder}}, m_waitForLocks).failed()) {
            m_staged = nullptr;
            return false;
        }
        const Result<KeptOriginals *> originals = m_staged->originalsOf(m_host, *outputFolder);
        if (originals.failed()) {
            m_staged = nullptr;
            return false;
        }
        m_originals = *originals;
    }

    m_host.setProgressMaximum(int(2 * pages.size()));
    m_host.setProgressValue(0);
    m_host.setProgressCaption(AnalysisMessages::processing());
    m_canonicalOutput = m_dryRun ? QString() : canonicalPath(*outputFolder);
    const PageJob job{m_host.folder(), *outputFolder, alignAttr, ProgramWords::isReplaceInPlace(m_replaceInPlace),
                      pages.size() == 1 && m_host.showsResultText(), m_dryRun ? &m_dryRun : nullptr};
    std::unique_ptr<ImageSizes> ownSizes;
    ImageSizes *sizes = m_sizes ? m_sizes : (ownSizes = std::make_unique<ImageSizes>()).get();
    const int threads = threadsFor(pages.size());
    if (threads == 1) {
        PageWork work(m_options, m_host, job, sizes, &m_host.prompter());
        for (const QString &name : pages) {
            if ((m_cancelled = m_host.cancelRequested()))
                break;
            m_host.setProgressValue(m_host.progressValue() + 1);
            m_host.appendLog(AnalysisMessages::fileHeader(name));
            PageOutcome outcome = work(name);
            placePage(name, *outputFolder, outcome);
            ++m_pagesDone;
            m_host.setProgressValue(m_host.progressValue() + 1);
        }
    } else {
        // The pages are done on the threads; what they did reaches the host here, in page order,
        // just as one thread would have done it.
        std::unique_ptr<WorkerPool> ownWorkers;
        WorkerPool &workers = m_workers ? *m_workers : *(ownWorkers = std::make_unique<WorkerPool>());
        const auto waiting = [this] { m_host.waitingForWork(); };
        PagePipeline pipeline(workers, m_host.folder(), pages, threads, [&](JobLog &log) {
            return std::make_unique<PageWork>(m_options, log, job, sizes);
        });
        for (const QString &name : pages) {
            if ((m_cancelled = m_host.cancelRequested()))
                break;
            m_host.setProgressValue(m_host.progressValue() + 1);
            m_host.appendLog(AnalysisMessages::fileHeader(name));
            PagePipeline::Done done = pipeline.takeNext(waiting);
            done.log.replay(m_host);
            placePage(name, *outputFolder, done.outcome);
            ++m_pagesDone;
            m_host.setProgressValue(m_host.progressValue() + 1);
        }
        pipeline.finish(waiting);
    }
    if (m_cancelled) {
        m_host.setProgressCaption(AnalysisMessages::stopped());
        // What was staged goes with the staging: the run's own now, a shared one with its owner.
        m_staged = nullptr;
        if (ownStaged) {
            ownStaged.reset();
            m_host.appendLog(AnalysisMessages::cancelled(pagesDone(), int(pages.size())));
        }
        return false;
    }
    // The run is done only when what it wrote is on disk; with others sharing its staging, when
    // the last of them is.
    if (ownStaged || m_commitAtEnd)
        m_staged->commit(m_host, m_tally);
    m_staged = nullptr;
    m_originals = nullptr;
    m_host.setProgressCaption(AnalysisMessages::finished());
    return true;
}

int AnalysisRun::threadsFor(qsizetype pages) const
{
    // A question must be asked while its page is being done, and the pages before it placed.
    // A dry run hands each page, as a whole, to its sink in order.
    if (m_options.isChecked(Option::ChkQuerySize) || m_dryRun)
        return 1;
    return int(std::min<qsizetype>(m_jobs, pages));
}

QStringList AnalysisRun::pageList()
{
    QStringList pages;
    for (int i = 0; i < m_host.entryCount(); ++i) {
        if (!m_host.isSelected(i))
            continue;
        const QString name = m_host.entryName(i);
        if (m_everyEntryIsPage || isPageName(name, PageNameSource::Selected))
            pages.append(name);
        else
            m_host.appendLog(AnalysisMessages::unknownHtml(name));
    }
    return pages;
}

std::optional<QString> AnalysisRun::prepareOutputFolder()
{
    m_analysisOutDir = ProgramWords::analysisOutDirOr(m_analysisOutDir);
    const QString folder = JoinPath(m_analysisOutDir, m_host.folder());
    if (fileKindAt(folder) == FileKind::Missing)
        makeFolders(folder);
    if (fileKindAt(folder) != FileKind::Folder) {
        message(AnalysisMessages::outputNotCreated(folder), Icon::Exclamation);
        return std::nullopt;
    }
    // Writing the pages over themselves, or over the pages of a folder above, would leave no
    // copy of them anywhere. Links are followed: a link named SorvaneOut may point anywhere.
    const QString output = canonicalPath(folder);
    const QString pages = canonicalPath(m_host.folder());
    if (output == pages) {
        message(AnalysisMessages::outputIsPageFolder(folder), Icon::Exclamation);
        return std::nullopt;
    }
    if (isAtOrAbove(output, pages)) {
        message(AnalysisMessages::outputAbovePages(folder), Icon::Exclamation);
        return std::nullopt;
    }
    return folder;
}

void AnalysisRun::placePage(const QString &name, const QString &outputFolder, PageOutcome &outcome)
{
    // The options are the window's: what a page left for them is stored from here, in order.
    if (outcome.fileNameAlt)
        m_options.setAltAttr(*outcome.fileNameAlt);
    if (outcome.queryModeEnded)
        m_options.setValue(Option::ChkQuerySize, 0);
    const bool replacing = ProgramWords::isReplaceInPlace(m_replaceInPlace);
    const QString pagePath = JoinPath(name, m_host.folder());
    const QString targetPath = JoinPath(name, outputFolder);
    const QString path = replacing ? pagePath : targetPath;
    switch (outcome.state) {
    case PageOutcome::State::Failed:
        ++m_tally.failed;
        return;
    case PageOutcome::State::Unchanged:
        m_host.appendLog(AnalysisMessages::unchangedLeftAlone());
        ++m_tally.unchanged;
        return;
    case PageOutcome::State::NotEncodable:
        reportWriteFailure(TextFileMessages::notEncodable(path));
        return;
    case PageOutcome::State::DryRun:
        return;
    case PageOutcome::State::Ready:
        break;
    }

    // Output folders named "../out" from two folders are one: the second page there would write
    // over the first (or, replacing, keep the first page's copy as its own original).
    if (!m_staged->claimTarget(m_canonicalOutput, name)) {
        m_host.appendLog(AnalysisMessages::sameOutputTwice(targetPath));
        ++m_tally.failed;
        removeTemporaryFile(outcome.pageTemporary);
        if (!outcome.copyTemporary.isEmpty())
            removeTemporaryFile(outcome.copyTemporary);
        return;
    }

    qsizetype copyIndex = -1;
    const PathStat target = statPath(targetPath, false);
    const bool exists = target.kind != FileKind::Missing;
    const KeptOriginal *recorded = m_originals ? m_originals->find(name) : nullptr;
    if (!replacing && recorded) {
        // A kept original is never written over, whichever run comes after the replacing one.
        m_host.appendLog(AnalysisMessages::keptOriginalInTheWay(targetPath));
        ++m_tally.failed;
        removeTemporaryFile(outcome.pageTemporary);
        return;
    }
    if (replacing) {
        // What the program recorded decides, never the files' times: a clone or copy of the site
        // gives every file a new one.
        if (recorded && target.kind == FileKind::Regular) {
            // The copy is the page as the first run found it: a later run never writes over it.
            m_host.appendLog(AnalysisMessages::copyKept(targetPath));
            removeTemporaryFile(outcome.copyTemporary);
            if (outcome.pageWrite.ok())
                m_originals->addRewrite(name, outcome.rewriteHash);
        } else if (target.kind == FileKind::Regular) {
            // Not recorded: the copy of a run killed before it recorded it, when it holds the page
            // as it is; anything else is the user's and stays, and so does the page.
            const auto found = fileHash(targetPath);
            removeTemporaryFile(outcome.copyTemporary);
            if (!found || found->first != outcome.originalSize || found->second != outcome.originalHash) {
                m_host.appendLog(AnalysisMessages::unrecordedFileInTheWay(targetPath));
                ++m_tally.failed;
                removeTemporaryFile(outcome.pageTemporary);
                return;
            }
            m_host.appendLog(AnalysisMessages::copyTakenAsOriginal(targetPath));
            if (outcome.pageWrite.ok())
                m_originals->record(name, {outcome.originalSize, outcome.originalHash,
                                           QDateTime::currentDateTimeUtc(), {outcome.rewriteHash}});
        } else if (outcome.copyWrite.failed()) {
            // Anything else there is no copy: a link is replaced by one, a folder makes the copy
            // fail, and a recorded copy that is gone is made again from the page as it is now.
            m_host.appendLog(AnalysisMessages::copyFailed(outcome.copyWrite.error()));
            ++m_tally.failed;
            removeTemporaryFile(outcome.pageTemporary);
            return;
        } else {
            copyIndex = m_staged->addCopy(outcome.copyTemporary, targetPath, !exists, outputFolder, name,
                                          {outcome.originalSize, outcome.originalHash, QDateTime::currentDateTimeUtc(),
                                           {outcome.rewriteHash}});
        }
    }
    if (outcome.pageWrite.failed()) {
        reportWriteFailure(outcome.pageWrite.error());
        return;
    }
    m_staged->addPage(outcome.pageTemporary, path, copyIndex);
    if (m_staged->isFull())
        m_staged->commit(m_host, m_tally);
}

void AnalysisRun::reportWriteFailure(const QString &detail)
{
    reportPageWriteFailure(m_host, m_tally, detail);
}

void AnalysisRun::message(const QString &text, Icon icon)
{
    m_host.prompter().ask({text, {}, Buttons::Ok, icon, Answer::Ok});
}


} // namespace sorvane
