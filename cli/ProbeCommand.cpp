#include "Commands.h"

#include "CliOptions.h"
#include "CliTexts.h"
#include "core/ImageProbe.h"

#include <QTemporaryFile>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace sorvane::cli {

namespace {

void appendNumber(std::string &out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}

// kind TAB width TAB height TAB file, the file exactly as it was given; "-" for both sides of an
// image without an intrinsic size, which a real 0 x 0 SVG is not
void appendLine(std::string &out, const ProbeResult &result, const char *file)
{
    for (QChar c : kindWord(result.kind))
        out.push_back(char(c.unicode()));
    out.push_back('\t');
    if (result.noIntrinsicSize) {
        out.append("-\t-");
    } else {
        appendNumber(out, result.width);
        out.push_back('\t');
        appendNumber(out, result.height);
    }
    out.push_back('\t');
    out.append(file);
    out.push_back('\n');
}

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

int probeCommand(int count, char **files)
{
    if (count == 0)
        return usageError(u"probe"_qs, CliTexts::noFiles());
    // Probing thousands of files is a tight loop: the names stay in the bytes they came in.
    std::string out;
    out.reserve(1 << 17);
    bool missing = false;
    bool stdinRead = false;
    for (int i = 0; i < count; ++i) {
        ProbeResult result;
        if (std::strcmp(files[i], "-") == 0 && !stdinRead) {
            result = probeStandardInput();
            stdinRead = true;
        } else {
            result = ProbeImageContent(QByteArray::fromRawData(files[i], qsizetype(std::strlen(files[i]))));
        }
        // Missing, as against empty: nothing is there to report a kind of.
        if (result.kind == ImageKind::EmptyFile && !result.fileExists) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
            std::fflush(stdout);
            printError(CliTexts::noSuchFile(QString::fromUtf8(files[i])));
            missing = true;
            continue;
        }
        appendLine(out, result, files[i]);
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return missing ? 1 : 0;
}

} // namespace sorvane::cli
