#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/AnalysisRun.h"
#include "analyze/PageDiff.h"
#include "core/PageEncoding.h"

#include <QDir>
#include <QStringDecoder>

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

// The diff of each page that would change, on stdout as it comes; counts what it printed.
class DiffPrinter
{
public:
    void operator()(const DryRunPage &page)
    {
        QString path = page.path;
        if (path.startsWith(u"./"))
            path.remove(0, 2);
        const QByteArray diff = pageDiff(path, page.page.text, endingOf(page), page.page.lineBreak, page.splices);
        if (diff.isEmpty()) {
            ++unchanged;
            return;
        }
        ++changed;
        printOut(QString::fromUtf8(diff));
    }

    int changed = 0;
    int unchanged = 0;

private:
    // The line break the file ends with, which reading the page took off; none when it has none.
    static QString endingOf(const DryRunPage &page)
    {
        QStringDecoder decoder(page.page.encoding.constData());
        return trailingLineBreak(decoder.decode(page.original.right(16)));
    }
};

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
    DiffPrinter diffs;
    for (const auto &[folder, names] : pagesByFolder(parsed->files)) {
        CliHost host(folder, names, parsed->answerAll);
        AnalysisRun run(options, host, strings.AnalysisOutDir, strings.ReplaceInPlace);
        if (parsed->dryRun)
            run.setDryRun(std::ref(diffs));
        wentToEnd = run.run() && wentToEnd;
        tally += run.tally();
    }
    if (parsed->dryRun) {
        printError(AnalysisMessages::dryRunSummary(diffs.changed, diffs.unchanged, tally.failed));
        return wentToEnd && tally.failed == 0 && diffs.changed == 0 ? 0 : 1;
    }
    printError(AnalysisMessages::summary(tally.written, tally.unchanged, tally.failed));
    return wentToEnd && tally.failed == 0 ? 0 : 1;
}

} // namespace sorvane::cli
