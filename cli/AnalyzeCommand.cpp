#include "Commands.h"

#include "CliOptions.h"

namespace sorvane::cli {

int analyzeCommand(const QStringList &args)
{
    Q_UNUSED(args);
    printError(QStringLiteral("analyze はまだ使えません。"));
    return 2;
}

} // namespace sorvane::cli
