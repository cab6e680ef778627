#include "EditorLaunch.h"

#include "core/ImageProbe.h"

#include <QProcess>
#include <QRegularExpression>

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
    return [](const QString &program, const QStringList &arguments) -> Status {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (process.startDetached())
            return {};
        // The reason in the user's words, without the name of the system call before it.
        static const QRegularExpression call(QStringLiteral("^[a-z_]+: "));
        return Unexpected(process.errorString().remove(call));
    };
}

} // namespace sorvane
