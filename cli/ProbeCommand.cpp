#include "Commands.h"

#include "CliOptions.h"
#include "CliTexts.h"
#include "ProbeLines.h"
#include "core/ImageProbe.h"
#include "core/ImageReaders.h"

#include <QTemporaryFile>

#include <cstdio>
#include <cstring>

namespace sorvane::cli {

namespace {

// The image on standard input, through a file of its own: the readers read at positions.
ProbeResult probeStandardInput()
{
    QTemporaryFile copy;
    if (!copy.open())
        return {ImageKind::Unknown, 0, 0, false, true};
    char chunk[1 << 16];
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, stdin))
        copy.write(chunk, qint64(got));
    copy.flush();
    return ProbeImageContent(copy.fileName());
}

} // namespace

int probeCommand(int count, char **files, int from)
{
    if (count == 0)
        return usageError(u"probe"_qs, CliTexts::noFiles());
    // Probing thousands of files is a tight loop: the names stay in the bytes they came in.
    ProbeLines lines;
    bool missing = false;
    bool stdinRead = false;
    for (int i = from; (i = probePlainFiles(lines, i, count, files, readSvg)) < count; ++i) {
        ProbeResult result;
        if (std::strcmp(files[i], "-") == 0 && !stdinRead) {
            result = probeStandardInput();
            stdinRead = true;
        } else {
            result = ProbeImageContent(QByteArray::fromRawData(files[i], qsizetype(std::strlen(files[i]))));
        }
        if (isMissing(result)) {
            lines.flush();
            printError(CliTexts::noSuchFile(QString::fromUtf8(files[i])));
            missing = true;
            continue;
        }
        lines.add(result, files[i]);
    }
    lines.write();
    return missing ? 1 : 0;
}

} // namespace sorvane::cli
