#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/AnalysisRun.h"
#include "analyze/PageDiff.h"
#include "analyze/PageFolderRuns.h"
#include "analyze/PageTree.h"
#include "analyze/PageEncoding.h"

#include <cstdio>
#include <unistd.h>

namespace sorvane::cli {

namespace {

// The diff of each page that would change, on stdout as it comes; counts what it printed.
class DiffPrinter
{
public:
    void operator()(const DryRunPage &page)
    {
        QString path = page.path;
        if (path.startsWith(u"./"))
            path.remove(0, 2);
        // The diff shows exactly what the run would write, an added last line break too.
        if (page.leftAlone || page.diff.isEmpty()) {
            ++unchanged;
            return;
        }
        ++changed;
        // A terminal is shown the diff made safe for it, whole; anywhere else it goes as it comes.
        static const bool toTerminal = isatty(STDOUT_FILENO);
        if (toTerminal) {
            printOut(QString::fromUtf8(pageDiff(page, path)));
            return;
        }
        page.diff.write(path, [](QByteArrayView bytes) { std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout); });
        std::fflush(stdout);
    }

    int changed = 0;
    int unchanged = 0;
};

} // namespace

int analyzeCommand(const QStringList &args)
{
    const Result<JobArguments> parsed = parseJobArguments(args, CliCommand::Analyze);
    if (parsed.failed())
        return usageError(u"analyze"_qs, parsed.error());
    OptionSet options;
    ProgramStrings strings;
    if (const Status applied = applyJobArguments(*parsed, options, strings); applied.failed()) {
        printError(applied.error());
        return 2;
    }

    // A folder stands for every page below it; each folder of pages is one run.
    PageTreeNotes notes;
    QList<PageFolder> folders = collectPages(parsed->files, strings.AnalysisOutDir, &notes);
    excludePages(folders, parsed->excludes);
    CliHost host(QString(), {}, parsed->answerAll);
    for (const QString &folder : notes.outputFolders)
        host.appendLog(AnalysisMessages::outputFolderSkipped(folder));
    for (const QString &folder : notes.unreadable)
        host.appendLog(AnalysisMessages::folderUnreadable(folder));
    for (const QString &folder : notes.withoutPages)
        host.appendLog(AnalysisMessages::folderWithoutPages(folder));
    for (const QString &page : notes.tooLong)
        host.appendLog(AnalysisMessages::pathTooLong(page));
    // Every folder is done whatever became of the one before; the status tells of any failure.
    DiffPrinter diffs;
    const PageFolderOutcome outcome = analysePageFolders(options, host, folders, strings.AnalysisOutDir,
                                                         strings.ReplaceInPlace,
                                                         parsed->dryRun ? DryRunSink(std::ref(diffs)) : DryRunSink(),
                                                         parsed->jobs.value_or(0), !parsed->noWait);
    AnalysisTally tally = outcome.tally;
    tally.failed += int(notes.tooLong.size());
    if (parsed->dryRun) {
        printError(AnalysisMessages::dryRunSummary(diffs.changed, diffs.unchanged, tally.failed));
        return outcome.wentToEnd && tally.failed == 0 && diffs.changed == 0 ? 0 : 1;
    }
    printError(AnalysisMessages::summary(tally.written, tally.unchanged, tally.failed));
    StagedWrites::waitForReplacedFilesClosed();
    return outcome.wentToEnd && tally.failed == 0 ? 0 : 1;
}

} // namespace sorvane::cli
