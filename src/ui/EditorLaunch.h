#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sorvane {

struct EditorCommand {
    QString program;
    QStringList arguments;
};

// EditorPath split like a command line, plus the output file (the folder shown joined with the
// output name) as one argument when a name is set. Nothing when EditorPath names no program.
std::optional<EditorCommand> editorCommand(const QString &editorPath, const QString &folder,
                                           const QString &outputName);

// Starts a program without waiting for it; a failure carries the system's reason.
using ProgramStarter = std::function<Status(const QString &program, const QStringList &arguments)>;
ProgramStarter detachedStarter();

} // namespace sorvane
