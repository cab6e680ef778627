#pragma once

#include <QString>

// The program's own words: the values of the program-wide strings, the default pattern, the
// output folder's default name and the names of the files beside the program. Each is written
// here and nowhere else. These words are compared letter for letter, in their exact case: an
// edited settings file that says "specific" or "lastexit" does not say the word.
namespace sorvane::ProgramWords {

// StartDirMode: start where the browser was left, or in the folder the user gave.
inline const QString Current = QStringLiteral("Current");
inline const QString Specific = QStringLiteral("Specific");

// SettingsMode.
inline const QString Default = QStringLiteral("Default");
inline const QString LastExit = QStringLiteral("LastExit");
inline const QString Now = QStringLiteral("Now");
// In the order of the environment dialog's buttons.
inline const QString SettingsModes[] = {Default, LastExit, Now};

// ReplaceInPlace.
inline const QString TrueText = QStringLiteral("True");
inline const QString FalseText = QStringLiteral("False");

// The two patterns StartFilter is set to: images, the program's first pattern, and pages.
inline const QString ImageFilter = QStringLiteral("*.jpg;*.gif");
inline const QString PageFilter = QStringLiteral("*.htm;*.html");
// Every image a browser shows, for the option for all formats; a double click runs the output
// job with it as with the image pattern.
inline const QString AllImagesFilter
    = QStringLiteral("*.jpg;*.jpeg;*.gif;*.png;*.apng;*.webp;*.avif;*.heic;*.heif;*.jxl;*.svg;*.svgz;*.bmp;*.ico");

// The analysis output folder that an emptied name falls back to; the option table needs it as
// plain bytes.
inline constexpr char AnalysisOutDirName[] = "SorvaneOut";
inline const QString AnalysisOutDir = QString::fromLatin1(AnalysisOutDirName);

// The files beside the program.
inline const QString SettingsFileName = QStringLiteral("Sorvane.ini");
inline const QString HelpFileName = QStringLiteral("Sorvane.hlp");
inline const QString ReadMeFileName = QStringLiteral("Sorvane.txt");

inline bool isStartDirMode(const QString &word)
{
    return word == Current || word == Specific;
}
// Start-up keeps the record to itself only in mode "Default"; any other word applies it.
inline bool appliesSavedOptions(const QString &settingsMode)
{
    return settingsMode != Default;
}
// Only "LastExit" takes the snapshot at shut-down; any other word writes the record back.
inline bool capturesAtExit(const QString &settingsMode)
{
    return settingsMode == LastExit;
}
inline bool followsBrowser(const QString &startDirMode)
{
    return startDirMode == Current;
}
inline bool isReplaceInPlace(const QString &word)
{
    return word == TrueText;
}
inline QString replaceInPlaceWord(bool replace)
{
    return replace ? TrueText : FalseText;
}
// The analysis output folder's name: the one set, or the default when none is.
inline QString analysisOutDirOr(const QString &name)
{
    return name.isEmpty() ? AnalysisOutDir : name;
}
inline bool isImageFilter(const QString &pattern)
{
    return pattern == ImageFilter || pattern == AllImagesFilter;
}

} // namespace sorvane::ProgramWords
