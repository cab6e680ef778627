#include "EditorLaunch.h"

#include "core/ImageProbe.h"

#include <QProcess>

namespace sorvane {

std::optional<EditorCommand> editorCommand(const QString &editorPath, const QString &folder,
                                           const QString &outputName)
{
    QStringList words = QProcess::splitCommand(editorPath);
    if (words.isEmpty())
        return std::nullopt;
    EditorCommand command;
    command.program = words.takeFirst();
    command.arguments = words;
    if (!outputName.isEmpty())
        command.arguments.append(JoinPath(outputName, folder));
    return command;
}

ProgramStarter detachedStarter()
{
    return [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

} // namespace sorvane
