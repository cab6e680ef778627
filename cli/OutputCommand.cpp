#include "Commands.h"

#include "CliOptions.h"

namespace sorvane::cli {

int outputCommand(const QStringList &args)
{
    Q_UNUSED(args);
    printError(QStringLiteral("output はまだ使えません。"));
    return 2;
}

} // namespace sorvane::cli
