#include "CliDocs.h"
#include "CliFlags.h"
#include "CliOptions.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Terminal.h"
#include "core/Paths.h"
#include "core/QtJapanese.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using namespace sorvane::cli;

std::optional<QCoreApplication> application;

// The application object and the program's texts in the locale's language (Qt's own texts
// reach the log as system errors of files); made once, when first needed.
void startApplication(int &argc, char **argv)
{
    if (application)
        return;
    application.emplace(argc, argv);
    sorvane::installProgramTexts(*application, QCoreApplication::applicationDirPath());
}

// The usage texts come from the flag table's two columns rather than from the translation.
Language usageLanguage()
{
    return sorvane::englishInForce() ? Language::English : Language::Japanese;
}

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
int printVersion(int &argc, char **argv)
{
    startApplication(argc, argv);
    printOut(CliTexts::version()
             + CliTexts::settingsFileLine(sorvane::settingsFilePath(QCoreApplication::applicationDirPath())));
    return 0;
}

// The probe's files stay in the bytes they came in; only the flags are read through the table.
// The words are the command line in UTF-8 on every system; Qt, for --version, gets argv as it came.
int probe(int &argc, char **argv, char **words, int probeFrom)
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
    return probeCommand(int(files.size()), files.data(), probeFrom);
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

// The whole command line; probeFrom files of a probe were probed already.
int runCommandLine(int argc, char *argv[], int probeFrom)
{
    // The application object ends with main, not among the static objects, after Qt's own.
    const struct EndApplication {
        ~EndApplication() { application.reset(); }
    } endApplication;
    // The probe and the usage texts need no application object but for a translation; sparing it
    // keeps a run over many files quick.
    if (sorvane::localeWantsEnglish(sorvane::LocaleVariables::fromEnvironment()))
        startApplication(argc, argv);
    char **words = commandWords(argc, argv);
    const char *command = argc >= 2 ? words[1] : "";
    const CommandInfo *known = commandByName(QString::fromUtf8(command));
    if (known && asksForHelp(argc - 2, words + 2)) {
        printOut(commandUsage(known->command, usageLanguage()));
        return 0;
    }
    if (known && known->command == CliCommand::Probe)
        return probe(argc, argv, words, probeFrom);
    if (isHelp(command)) {
        printOut(usage(usageLanguage()));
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
    // The buffer is our own: given none, the C library takes the file's block size (4 KB).
    static char logBuffer[1 << 16];
    if (!isatty(STDERR_FILENO))
        std::setvbuf(stderr, logBuffer, _IOFBF, sizeof logBuffer);

    startApplication(argc, argv);
    if (known) {
        // Paths as the bytes they are (UTF-8 from the wide command line on Windows): a page's name
        // need not be UTF-8.
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args.append(sorvane::nameFromNative(QByteArray(words[i])));
        return run(known->command, args);
    }
    if (*command)
        printError(CliTexts::unknownCommand(QString::fromUtf8(command)));
    printError(usage(usageLanguage()).trimmed());
    return 2;
}

} // namespace

#ifdef SORVANE_CLI_MODULE
// The one entry point of the module the front program loads (see ProbeFront.cpp).
extern "C" __attribute__((visibility("default"))) int sorvane_cli_main(int argc, char *argv[], int probeFrom)
{
    return runCommandLine(argc, argv, probeFrom);
}
#else
int main(int argc, char *argv[])
{
    return runCommandLine(argc, argv, 0);
}
#endif
