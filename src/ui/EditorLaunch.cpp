#include "EditorLaunch.h"

#include "core/ImageProbe.h"

#include <QProcess>
#include <QStandardPaths>

namespace sorvane {

QString defaultEditorPath()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("notepad.exe");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("open -t");
#else
    // A graphical editor that opens the page as text; the generic opener would show it in a
    // browser instead, so it is only the last resort.
    static const char16_t *const editors[] = {u"gnome-text-editor", u"gedit", u"kate", u"kwrite",
                                              u"mousepad", u"pluma", u"xed", u"featherpad",
                                              u"leafpad"};
    for (const char16_t *editor : editors) {
        const QString name = QString::fromUtf16(editor);
        if (!QStandardPaths::findExecutable(name).isEmpty())
            return name;
    }
    return QStringLiteral("xdg-open");
#endif
}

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
