#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "core/Translate.h"
#include "generate/OutputRun.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace sorvane::cli {

namespace {

const char Usage[] = QT_TRANSLATE_NOOP("Cli", "使い方: sorvane-cli output [--settings FILE] [--set NAME=VALUE]... [--yes|--no] IMAGE...");

int usageError(const QString &reason)
{
    printError(reason);
    printError(translate("Cli", Usage));
    return 2;
}

// The same folder however it was spelt ("pics", "./pics/", an absolute path).
QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

int outputCommand(const QStringList &args)
{
    const Result<JobArguments> parsed = parseJobArguments(args);
    if (parsed.failed())
        return usageError(parsed.error());

    QString folder;
    QStringList names;
    for (const QString &file : parsed->files) {
        const auto [fileFolder, name] = splitPath(file);
        if (names.isEmpty())
            folder = fileFolder;
        else if (folderKey(fileFolder) != folderKey(folder))
            return usageError(translate("Cli", "画像はすべて同じフォルダのものを指定してください: %1").arg(file));
        names.append(name);
    }

    OptionSet options;
    ProgramStrings strings;
    if (const Status applied = applyJobArguments(*parsed, options, strings); applied.failed())
        return usageError(applied.error());

    CliHost host(folder, names, parsed->answerAll);
    const bool ranToEnd = OutputRun(options, host).run();
    const QByteArray page = host.resultText().toUtf8();
    std::fwrite(page.constData(), 1, size_t(page.size()), stdout);
    std::fflush(stdout);
    return ranToEnd ? 0 : 1;
}

} // namespace sorvane::cli
