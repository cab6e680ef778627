#include "CliDocs.h"
#include "CliFlags.h"
#include "CliOptions.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Terminal.h"
#include "core/QtJapanese.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace sorvane::cli;

bool isHelp(const char *arg)
{
    return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

// -h or --help before any "--" asks for the command's usage, wherever it stands.
bool asksForHelp(int count, char **args)
{
    for (int i = 0; i < count && std::strcmp(args[i], "--") != 0; ++i) {
        if (isHelp(args[i]))
            return true;
    }
    return false;
}

// The version, and the file the window keeps its settings in (the command line reads a settings
// file only when --settings names one).
int printVersion(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    printOut(CliTexts::version()
             + CliTexts::settingsFileLine(sorvane::settingsFilePath(QCoreApplication::applicationDirPath())));
    return 0;
}

// The probe's files stay in the bytes they came in; only the flags are read through the table.
// The words are the command line in UTF-8 on every system; Qt, for --version, gets argv as it came.
int probe(int argc, char **argv, char **words)
{
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args.append(QString::fromUtf8(words[i]));
    const sorvane::Result<JobArguments> parsed = parseJobArguments(args, CliCommand::Probe);
    if (parsed.failed())
        return usageError(u"probe"_qs, parsed.error());
    if (parsed->version)
        return printVersion(argc, argv);
    std::vector<char *> files;
    for (const int index : parsed->fileIndexes)
        files.push_back(words[index + 2]);
    return probeCommand(int(files.size()), files.data());
}

int run(CliCommand command, const QStringList &args)
{
    switch (command) {
    case CliCommand::Output:
        return outputCommand(args);
    case CliCommand::Analyze:
        return analyzeCommand(args);
    case CliCommand::Check:
        return checkCommand(args);
    case CliCommand::Restore:
        return restoreCommand(args);
    case CliCommand::Probe:
        break;
    }
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    char **words = commandWords(argc, argv);
    const char *command = argc >= 2 ? words[1] : "";
    const CommandInfo *known = commandByName(QString::fromUtf8(command));
    if (known && asksForHelp(argc - 2, words + 2)) {
        printOut(commandUsage(known->command));
        return 0;
    }
    // The probe needs no application object; sparing it keeps a run over many files quick.
    if (known && known->command == CliCommand::Probe)
        return probe(argc, argv, words);
    if (isHelp(command)) {
        printOut(usage());
        return 0;
    }
    if (std::strcmp(command, "--version") == 0)
        return printVersion(argc, argv);
    // For the build: the manual pages and the shell completions, made from the flag table.
    if (std::strcmp(command, "--man") == 0 && argc == 3)
        return printDocument(DocumentKind::Manual, words[2]);
    if (std::strcmp(command, "--completion") == 0 && argc == 3)
        return printDocument(DocumentKind::Completion, words[2]);

    // The jobs log line by line; a log read by a script or a file need not cost a write a line.
    if (!isatty(STDERR_FILENO))
        std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);

    QCoreApplication app(argc, argv);
    // Qt's own texts that reach the log (system errors of files) in Japanese, as the rest is.
    sorvane::installQtJapanese(app);
    if (known)
        return run(known->command, QCoreApplication::arguments().mid(2));
    if (*command)
        printError(CliTexts::unknownCommand(QString::fromUtf8(command)));
    printError(usage().trimmed());
    return 2;
}
