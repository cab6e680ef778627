#include "EditorLaunch.h"

#include "core/Paths.h"

#include <QProcess>
#include <QRegularExpression>

namespace sorvane {

namespace {

const QString FileMark = QStringLiteral("{file}");
const QString LineMark = QStringLiteral("{line}");

} // namespace

std::optional<EditorCommand> editorCommandFor(const QString &editorPath, const QString &file, int line)
{
    QStringList words = QProcess::splitCommand(editorPath);
    if (words.isEmpty())
        return std::nullopt;
    EditorCommand command;
    command.program = words.takeFirst();
    bool fileNamed = false;
    // Each word stays one argument: a file name with spaces or quotes never becomes two, and no
    // shell reads it.
    for (QString word : std::as_const(words)) {
        // The line first: a file whose name holds "{line}" keeps its name.
        word.replace(LineMark, QString::number(std::max(1, line)));
        if (word.contains(FileMark)) {
            fileNamed = true;
            if (file.isEmpty())
                continue;
            word.replace(FileMark, file);
        }
        command.arguments.append(word);
    }
    if (!fileNamed && !file.isEmpty())
        command.arguments.append(file);
    return command;
}

std::optional<EditorCommand> editorCommand(const QString &editorPath, const QString &folder,
                                           const QString &outputName, int line)
{
    return editorCommandFor(editorPath, outputName.isEmpty() ? QString() : JoinPath(outputName, folder), line);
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
