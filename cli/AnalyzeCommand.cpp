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
    OptionSet options;
    ProgramStrings strings;
    std::optional<PageCommand> taken = takePageCommand(args, CliCommand::Analyze, u"analyze"_qs, options, strings);
    if (!taken)
        return 2;
    const JobArguments &arguments = taken->arguments;
    const PageTreeNotes &notes = taken->notes;
    // Each folder of pages is one run.
    QList<PageFolder> &folders = taken->folders;
    excludePages(folders, arguments.excludes);
    CliHost host(QString(), {}, arguments.answerAll);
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
                                                         arguments.dryRun ? DryRunSink(std::ref(diffs)) : DryRunSink(),
                                                         arguments.jobs.value_or(0), !arguments.noWait);
    AnalysisTally tally = outcome.tally;
    tally.failed += int(notes.tooLong.size());
    if (arguments.dryRun) {
        printError(AnalysisMessages::dryRunSummary(diffs.changed, diffs.unchanged, tally.failed));
        return outcome.result.finished() && tally.failed == 0 && diffs.changed == 0 ? 0 : 1;
    }
    printError(AnalysisMessages::summary(tally.written, tally.unchanged, tally.failed));
    StagedWrites::waitForReplacedFilesClosed();
    return outcome.result.finished() && tally.failed == 0 ? 0 : 1;
}

} // namespace sorvane::cli
