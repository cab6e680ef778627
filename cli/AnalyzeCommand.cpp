#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/AnalysisRun.h"
#include "analyze/PageFolderRuns.h"
#include "analyze/PageTree.h"

namespace sorvane::cli {


int analyzeCommand(const QStringList &args)
{
    QString error;
    const std::optional<JobArguments> parsed = parseJobArguments(args, error);
    if (!parsed) {
        printError(error);
        return 2;
    }
    OptionSet options;
    ProgramStrings strings;
    if (!applyJobArguments(*parsed, options, strings, error)) {
        printError(error);
        return 2;
    }

    // A folder stands for every page below it; each folder of pages is one run.
    PageTreeNotes notes;
    const QList<PageFolder> folders = collectPages(parsed->files, strings.AnalysisOutDir, &notes);
    CliHost host(QString(), {}, parsed->answerAll);
    for (const QString &folder : notes.outputFolders)
        host.appendLog(AnalysisMessages::outputFolderSkipped(folder));
    for (const QString &folder : notes.unreadable)
        host.appendLog(AnalysisMessages::folderUnreadable(folder));
    for (const QString &folder : notes.withoutPages)
        host.appendLog(AnalysisMessages::folderWithoutPages(folder));
    // Every folder is done whatever became of the one before; the status tells of any failure.
    const PageFolderOutcome outcome =
        analysePageFolders(options, host, folders, strings.AnalysisOutDir, strings.ReplaceInPlace);
    const AnalysisTally &tally = outcome.tally;
    printError(AnalysisMessages::summary(tally.written, tally.unchanged, tally.failed));
    return outcome.wentToEnd && tally.failed == 0 ? 0 : 1;
}

} // namespace sorvane::cli
