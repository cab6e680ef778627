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
// "{file}" in a word stands for the file (then it is not added at the end; a word that holds it
// is left out when there is no file) and "{line}" for the line to open at, so that
// "gedit +{line} {file}" opens a page where a finding is.
std::optional<EditorCommand> editorCommand(const QString &editorPath, const QString &folder,
                                           const QString &outputName, int line = 1);
// The same for a file named by its whole path.
std::optional<EditorCommand> editorCommandFor(const QString &editorPath, const QString &file, int line);

// Starts a program without waiting for it; a failure carries the system's reason.
using ProgramStarter = std::function<Status(const QString &program, const QStringList &arguments)>;
ProgramStarter detachedStarter();

} // namespace sorvane
