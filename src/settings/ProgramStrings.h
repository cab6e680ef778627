#pragma once

#include <QString>

namespace sorvane {

// The strings the whole program shares, owned by the program and passed to whoever needs them.
struct ProgramStrings {
    QString EditorPath;
    QString StartDir;
    QString CurrentDir;
    QString SettingsPath;
    QString HelpFilePath;
    QString StartDirMode = QStringLiteral("Current");
    QString StartFilter = QStringLiteral("*.jpg;*.gif");
    QString AnalysisOutDir = QStringLiteral("SorvaneOut");
    QString ReplaceInPlace = QStringLiteral("False");
    QString SettingsMode = QStringLiteral("Default");
};

} // namespace sorvane
