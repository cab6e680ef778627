#pragma once

#include <QStringList>

namespace sorvane::cli {

// Each returns the exit status: 0 ran to its end, 1 ended early, 2 usage error.
// The files before from were probed already (by the front program, which hands over at the
// first file it cannot tell).
int probeCommand(int count, char **files, int from = 0);
int outputCommand(const QStringList &args);
int analyzeCommand(const QStringList &args);
int restoreCommand(const QStringList &args);
// 0 nothing found, 1 something found, 2 usage error.
int checkCommand(const QStringList &args);

} // namespace sorvane::cli
