#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "CliTexts.h"
#include "generate/OutputRun.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace sorvane::cli {

namespace {

// The same folder however it was spelt ("pics", "./pics/", an absolute path).
QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

int outputCommand(const QStringList &args)
{
    const Result<JobArguments> parsed = parseJobArguments(args, CliCommand::Output);
    if (parsed.failed())
        return usageError(u"output"_qs, parsed.error());

    QString folder;
    QStringList names;
    for (const QString &file : parsed->files) {
        const auto [fileFolder, name] = splitPath(file);
        if (names.isEmpty())
            folder = fileFolder;
        else if (folderKey(fileFolder) != folderKey(folder))
            return usageError(u"output"_qs, CliTexts::imagesInOneFolder(file));
        names.append(name);
    }

    OptionSet options;
    ProgramStrings strings;
    if (const Status applied = applyJobArguments(*parsed, options, strings); applied.failed())
        return usageError(u"output"_qs, applied.error());

    CliHost host(folder, names, parsed->answerAll);
    const bool ranToEnd = OutputRun(options, host).run().finished();
    const QByteArray page = host.resultText().toUtf8();
    std::fwrite(page.constData(), 1, size_t(page.size()), stdout);
    std::fflush(stdout);
    return ranToEnd ? 0 : 1;
}

} // namespace sorvane::cli
