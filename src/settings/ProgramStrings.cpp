#include "ProgramStrings.h"

#include <QStandardPaths>

namespace sorvane {

QString defaultEditorPath()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("notepad.exe");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("open -t");
#else
    // xdg-open would show a page in the browser; the point of the command is to edit it.
    for (const char *editor : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed",
                               "featherpad", "leafpad"}) {
        const QString name = QLatin1String(editor);
        if (!QStandardPaths::findExecutable(name).isEmpty())
            return name;
    }
    return QStringLiteral("xdg-open");
#endif
}

} // namespace sorvane
