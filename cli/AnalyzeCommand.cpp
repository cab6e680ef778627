#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/AnalysisRun.h"

#include <QDir>

namespace sorvane::cli {

namespace {

// The named pages grouped by folder, the folders in the order they first appear.
QList<std::pair<QString, QStringList>> pagesByFolder(const QStringList &files)
{
    QList<std::pair<QString, QStringList>> folders;
    for (const QString &file : files) {
        const std::pair<QString, QString> split = splitPath(file);
        const QString folder = QDir::cleanPath(split.first);
        const QString &name = split.second;
        auto it = std::find_if(folders.begin(), folders.end(), [&](const auto &entry) { return entry.first == folder; });
        if (it == folders.end())
            folders.append({folder, {name}});
        else
            it->second.append(name);
    }
    return folders;
}

} // namespace

int analyzeCommand(const QStringList &args)
{
    QString error;
    const std::optional<JobArguments> parsed = parseJobArguments(args, error, {.dryRun = true});
    if (!parsed)
        return usageError(u"analyze"_qs, error);
    OptionSet options;
    ProgramStrings strings;
    if (!applyJobArguments(*parsed, options, strings, error)) {
        printError(error);
        return 2;
    }

    // Every folder is done whatever became of the one before; the status tells of any failure.
    bool wentToEnd = true;
    AnalysisTally tally;
    for (const auto &[folder, names] : pagesByFolder(parsed->files)) {
        CliHost host(folder, names, parsed->answerAll);
        AnalysisRun run(options, host, strings.AnalysisOutDir, strings.ReplaceInPlace);
        wentToEnd = run.run() && wentToEnd;
        tally += run.tally();
    }
    printError(AnalysisMessages::summary(tally.written, tally.unchanged, tally.failed));
    return wentToEnd && tally.failed == 0 ? 0 : 1;
}

} // namespace sorvane::cli
