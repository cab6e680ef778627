/*
 * Joins the read-me's name to the program's folder and hands the decoded text to a callback,
 * leaving the display to the caller.
 */
#include "ReadMe.h"

#include "SettingsFile.h"
#include "Startup.h"

#include "core/Paths.h"
#include "core/ProgramWords.h"

#include <QFile>
#include <QFileInfo>

namespace sorvane {

Status showReadMe(const QString &programDir, Prompter &prompter, const std::function<void(const QString &)> &show)
{
    const QString path = JoinPath(ProgramWords::ReadMeFileName, programDir);
    if (!QFileInfo(path).isFile()) {
        // Still a success, so a missing read-me does not send start-up into its fallback.
        prompter.ask({StartupMessages::readMeMissing(), {}, Buttons::Ok, Icon::Information, Answer::Ok});
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected(file.errorString());
    show(decodeLocalText(file.readAll()));
    return {};
}

} // namespace sorvane
