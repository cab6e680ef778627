#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "core/ImageProbe.h"

#include <charconv>
#include <cstdio>

namespace sorvane::cli {

namespace {

void appendNumber(QByteArray &out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// kind TAB width TAB height TAB file
void appendLine(QByteArray &out, const ProbeResult &result, const QString &file)
{
    for (QChar c : result.kind)
        out.append(char(c.unicode()));
    out.append('\t');
    appendNumber(out, result.width);
    out.append('\t');
    appendNumber(out, result.height);
    out.append('\t');
    out.append(file.toUtf8());
    out.append('\n');
}

} // namespace

int probeCommand(const QStringList &files)
{
    if (files.isEmpty()) {
        printError(QStringLiteral("使い方: sorvane-cli probe FILE..."));
        return 2;
    }
    QByteArray out;
    for (const QString &file : files) {
        const auto [folder, name] = splitPath(file);
        const ProbeResult result = ProbeImage(name, folder);
        appendLine(out, result, file);
        if (out.size() > 1 << 16) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

} // namespace sorvane::cli
