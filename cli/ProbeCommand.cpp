#include "Commands.h"

#include "CliOptions.h"
#include "core/ImageProbe.h"
#include "core/Translate.h"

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

} // namespace

int probeCommand(int count, char **files)
{
    if (count == 0) {
        printError(translate("Cli", "使い方: sorvane-cli probe FILE..."));
        return 2;
    }
    // Probing thousands of files is a tight loop: the names stay in the bytes they came in.
    std::string out;
    out.reserve(1 << 17);
    for (int i = 0; i < count; ++i) {
        appendLine(out, ProbeImageContent(QByteArray::fromRawData(files[i], qsizetype(std::strlen(files[i])))), files[i]);
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace sorvane::cli
