#include "Commands.h"

#include "CliHost.h"
#include "CliOptions.h"
#include "core/ImageProbe.h"

#include <cstdio>

namespace sorvane::cli {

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
        out += result.kind.toLatin1() + '\t' + QByteArray::number(result.width) + '\t'
            + QByteArray::number(result.height) + '\t' + file.toUtf8() + '\n';
        if (out.size() > 1 << 16) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

} // namespace sorvane::cli
