#include "CliOptions.h"
#include "Commands.h"
#include "Terminal.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

const char Usage[] = "使い方:\n"
                     "  sorvane-cli probe FILE...\n"
                     "  sorvane-cli output  [--settings FILE] [--set NAME=VALUE]... [--yes|--no] IMAGE...\n"
                     "  sorvane-cli analyze [--settings FILE] [--set NAME=VALUE]... [--yes|--no] PAGE...";

} // namespace

int main(int argc, char *argv[])
{
    // The probe needs no application object; sparing it keeps a run over many files quick.
    if (argc >= 2 && std::strcmp(argv[1], "probe") == 0)
        return sorvane::cli::probeCommand(argc - 2, argv + 2);

    // The jobs log line by line; a log read by a script or a file need not cost a write a line.
    if (!isatty(STDERR_FILENO))
        std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);

    QCoreApplication app(argc, argv);
    // Qt's own texts that reach the log (system errors of files) in Japanese, as the rest is.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtJapanese);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == u"output")
        return sorvane::cli::outputCommand(rest);
    if (command == u"analyze")
        return sorvane::cli::analyzeCommand(rest);
    sorvane::cli::printError(QString::fromUtf8(Usage));
    return 2;
}
