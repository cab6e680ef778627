#pragma once

#include "core/ProgramWords.h"

#include <QString>

namespace sorvane {

// The strings the whole program shares, owned by the program and passed to whoever needs them.
// The values here are the ones start-up begins from; the folders come from the program's folder,
// which start-up fills in.
struct ProgramStrings {
    QString EditorPath;
    QString StartDir;
    QString CurrentDir;
    QString SettingsPath;
    QString HelpFilePath;
    QString StartDirMode = ProgramWords::Current;
    QString StartFilter = ProgramWords::ImageFilter;
    QString AnalysisOutDir = ProgramWords::AnalysisOutDir;
    QString ReplaceInPlace = ProgramWords::FalseText;
    QString SettingsMode = ProgramWords::Default;
};

// The editor command a first run starts with: the system's plain text editor where there is one
// everybody has, otherwise the desktop's opener for the file.
QString defaultEditorPath();

} // namespace sorvane
