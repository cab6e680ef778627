#include "ProgramStrings.h"

namespace sorvane {

QString defaultEditorPath()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("notepad.exe");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("open -t");
#else
    return QStringLiteral("xdg-open");
#endif
}

} // namespace sorvane
