#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/PageTree.h"
#include "analyze/RestoreRun.h"

namespace sorvane::cli {

int restoreCommand(const QStringList &args)
{
    const Result<JobArguments> parsed = parseJobArguments(args, CliCommand::Restore);
    if (parsed.failed())
        return usageError(u"restore"_qs, parsed.error());
    OptionSet options;
    ProgramStrings strings;
    if (const Status applied = applyJobArguments(*parsed, options, strings); applied.failed()) {
        printError(applied.error());
        return 2;
    }
    PageTreeNotes notes;
    const QList<PageFolder> folders = collectPages(parsed->files, strings.AnalysisOutDir, &notes);
    CliHost host(QString(), {}, parsed->answerAll);
    for (const QString &folder : notes.unreadable)
        host.appendLog(AnalysisMessages::folderUnreadable(folder));
    if (folders.isEmpty()) {
        printError(AnalysisMessages::noPages());
        return 1;
    }
    RestoreRun run(host, strings.AnalysisOutDir);
    run.setDryRun(parsed->dryRun);
    run.setWaitForLocks(!parsed->noWait);
    const bool wentToEnd = run.run(folders);
    const RestoreTally &tally = run.tally();
    printError(parsed->dryRun ? AnalysisMessages::restoreDryRunSummary(tally.restored, tally.tidied, tally.refused)
                              : AnalysisMessages::restoreSummary(tally.restored, tally.tidied, tally.refused));
    return wentToEnd && tally.refused == 0 ? 0 : 1;
}

} // namespace sorvane::cli
