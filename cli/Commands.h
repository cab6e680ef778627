#pragma once

#include <QStringList>

namespace sorvane::cli {

// Each returns the exit status: 0 ran to its end, 1 ended early, 2 usage error.
int probeCommand(int count, char **files);
int outputCommand(const QStringList &args);
int analyzeCommand(const QStringList &args);
int restoreCommand(const QStringList &args);
// 0 nothing found, 1 something found, 2 usage error.
int checkCommand(const QStringList &args);

} // namespace sorvane::cli
