#include "CliOptions.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Terminal.h"
#include "core/QtJapanese.h"
#include "core/Translate.h"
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
             + sorvane::translate("Cli", "sorvane の設定ファイル: %1\n")
                   .arg(sorvane::settingsFilePath(QCoreApplication::applicationDirPath())));
    return 0;
}

// The probe takes no options but --version, so "--" only ends them: the first one is dropped. A
// word that looks like another option is a mistake, not a file to report as missing.
int probe(int &argc, char **argv)
{
    std::vector<char *> files(argv + 2, argv + argc);
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (std::strcmp(*it, "--") == 0) {
            files.erase(it);
            break;
        }
        if (std::strcmp(*it, "--version") == 0)
            return printVersion(argc, argv);
        if ((*it)[0] == '-' && (*it)[1] != '\0')
            return usageError(QStringLiteral("probe"), sorvane::translate("Cli", "不明な引数です: %1").arg(QString::fromLocal8Bit(*it)));
    }
    return probeCommand(int(files.size()), files.data());
}

struct Command {
    const char *name;
    int (*run)(const QStringList &args);
    QString (*usage)();
};

const Command Commands[] = {
    {"output", outputCommand, CliTexts::outputUsage},
    {"analyze", analyzeCommand, CliTexts::analyzeUsage},
    {"check", checkCommand, CliTexts::checkUsage},
    {"restore", restoreCommand, CliTexts::restoreUsage},
};

} // namespace

int main(int argc, char *argv[])
{
    // The application object ends with main, not among the static objects, after Qt's own.
    const struct EndApplication {
        ~EndApplication() { application.reset(); }
    } endApplication;
    const char *command = argc >= 2 ? argv[1] : "";
    // The probe and the usage texts need no application object but for a translation; sparing it
    // keeps a run over many files quick.
    if (sorvane::localeWantsEnglish(sorvane::LocaleVariables::fromEnvironment()))
        startApplication(argc, argv);
    if (std::strcmp(command, "probe") == 0) {
        if (asksForHelp(argc - 2, argv + 2)) {
            printOut(CliTexts::probeUsage());
            return 0;
        }
        return probe(argc, argv);
    }
    if (isHelp(command)) {
        printOut(CliTexts::usage());
        return 0;
    }
    if (std::strcmp(command, "--version") == 0)
        return printVersion(argc, argv);

    // The jobs log line by line; a log read by a script or a file need not cost a write a line.
    if (!isatty(STDERR_FILENO))
        std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);

    startApplication(argc, argv);
    const QStringList rest = QCoreApplication::arguments().mid(2);
    for (const Command &known : Commands) {
        if (std::strcmp(command, known.name) != 0)
            continue;
        if (asksForHelp(argc - 2, argv + 2)) {
            printOut(known.usage());
            return 0;
        }
        return known.run(rest);
    }
    if (*command)
        printError(sorvane::translate("Cli", "不明なコマンドです: %1").arg(QString::fromLocal8Bit(command)));
    printError(CliTexts::usage().trimmed());
    return 2;
}
