#pragma once

#include "CliFlags.h"
#include "core/Result.h"

#include "core/OptionSet.h"
#include "analyze/PageTree.h"
#include "core/Prompter.h"
#include "settings/ProgramStrings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace sorvane::cli {

enum class ReportFormat { Text, Json, Sarif, Github };

// What the flag table (CliFlags.h) lets the command have: options before, between or after the
// files, each with a value also as --name=value; "--" makes every argument after it a file.
struct JobArguments {
    QString settingsFile;
    QList<std::pair<Option, QString>> sets;
    std::optional<Answer> answerAll;
    QStringList files;
    QList<int> fileIndexes; // where each file stands in the arguments
    bool dryRun = false;
    bool noWait = false; // refuse a folder another run is writing instead of waiting for it
    ReportFormat format = ReportFormat::Text;
    std::optional<QStringList> failOn; // the kinds that fail the check; the table's defaults when not given
    QStringList excludes;              // globs of pages left out of folder runs
    bool quiet = false;
    bool version = false;
    std::optional<int> jobs; // threads for the pages; the run's own default when not given
};

// The arguments of `command`, or the reason they are not usable.
Result<JobArguments> parseJobArguments(const QStringList &args, CliCommand command);

// Leaves out of folders of found pages each page whose path, or a tail of it after a "/", or
// whose name matches one of the globs ("*" also spans "/"). Pages named one by one stay.
void excludePages(QList<PageFolder> &folders, const QStringList &globs);

// Takes the options from the settings file when one is named, then the --set changes, through
// the option set's setters so that every rule runs as for a user's change.
Status applyJobArguments(const JobArguments &args, OptionSet &options, ProgramStrings &strings);

// A command over folders of pages, its words taken: the arguments and the folders of pages its
// files name (a folder stands for every page below it).
struct PageCommand {
    JobArguments arguments;
    QList<PageFolder> folders;
    PageTreeNotes notes;
};
// Parses and applies the words into the options and strings, then collects the pages. Nothing
// when the words are not usable: the reason is printed then, and the command's status is that of
// a usage error (2).
std::optional<PageCommand> takePageCommand(const QStringList &args, CliCommand command, const QString &name,
                                           OptionSet &options, ProgramStrings &strings);

// Prints a line to stderr, through terminalSafe() when it goes to a terminal.
void printError(const QString &text);
// The text as UTF-8 for stdout, through terminalSafe() when it goes to a terminal (its CR LF
// shown as line feeds).
QByteArray forStdout(const QString &text);
// Prints forStdout(text) and flushes it.
void printOut(const QString &text);
// Prints the reason and where to find the command's usage; returns the status of a usage error.
int usageError(const QString &command, const QString &reason);

// The text with every control character written as an escape (\x1B, \u202E), line breaks and
// tabs apart: page text must not reach a terminal as commands to it.
QString terminalSafe(const QString &text);


} // namespace sorvane::cli
