#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/PageTree.h"
#include "analyze/RestoreRun.h"

namespace sorvane::cli {

int restoreCommand(const QStringList &args)
{
    OptionSet options;
    ProgramStrings strings;
    const std::optional<PageCommand> taken = takePageCommand(args, CliCommand::Restore, u"restore"_qs, options, strings);
    if (!taken)
        return 2;
    const JobArguments &arguments = taken->arguments;
    const QList<PageFolder> &folders = taken->folders;
    CliHost host(QString(), {}, arguments.answerAll);
    for (const QString &folder : taken->notes.unreadable)
        host.appendLog(AnalysisMessages::folderUnreadable(folder));
    if (folders.isEmpty()) {
        printError(AnalysisMessages::noPages());
        return 1;
    }
    RestoreRun run(host, strings.AnalysisOutDir);
    run.setDryRun(arguments.dryRun);
    run.setWaitForLocks(!arguments.noWait);
    const bool wentToEnd = run.run(folders).finished();
    const RestoreTally &tally = run.tally();
    printError(AnalysisMessages::restoreSummary(tally.restored, tally.tidied, tally.refused, arguments.dryRun));
    return wentToEnd && tally.refused == 0 ? 0 : 1;
}

} // namespace sorvane::cli
