#pragma once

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
    QString StartDirMode = QStringLiteral("Current");
    QString StartFilter = QStringLiteral("*.jpg;*.gif");
    QString AnalysisOutDir = QStringLiteral("SorvaneOut");
    QString ReplaceInPlace = QStringLiteral("False");
    QString SettingsMode = QStringLiteral("Default");
};

namespace SettingWords {
inline const QString Current = QStringLiteral("Current");
inline const QString Specific = QStringLiteral("Specific");
inline const QString Default = QStringLiteral("Default");
inline const QString LastExit = QStringLiteral("LastExit");
inline const QString Now = QStringLiteral("Now");
inline const QString TrueText = QStringLiteral("True");
inline const QString FalseText = QStringLiteral("False");
inline const QString ImageFilter = QStringLiteral("*.jpg;*.gif");
inline const QString AnalysisOutDir = QStringLiteral("SorvaneOut");
inline const QString SettingsFileName = QStringLiteral("Sorvane.ini");
inline const QString HelpFileName = QStringLiteral("Sorvane.hlp");
inline const QString ReadMeFileName = QStringLiteral("Sorvane.txt");
} // namespace SettingWords

// The editor command a first run starts with: the system's plain text editor where there is one
// everybody has, otherwise the desktop's opener for the file.
QString defaultEditorPath();

} // namespace sorvane
