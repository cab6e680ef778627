#pragma once

#include "ProgramStrings.h"
#include "SavedOptions.h"

#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvane {

// The file has 45 lines in every build, and the lines of the options added since after them. A
// reader needs the 45 and ignores lines it does not know, so an older build reads our file and we
// read its file, the added options keeping their initial values.
inline constexpr int RequiredSettingsLines = LastBasicSettingsLine;
inline constexpr int SettingsFileLines = FirstSettingsLine - 1 + SavedOptionCount;
// A settings file is a few KB; anything larger is no settings file and is not read at all.
inline constexpr qint64 MaxSettingsFileBytes = 1024 * 1024;

// Why a file of `size` bytes is not read as a settings file.
QString settingsFileTooLarge(qint64 size);

// Lines 1 to 6 of the settings file, as read; start-up checks them and assigns them.
struct SettingsFileStrings {
    QString EditorPath;
    QString StartDir;
    QString StartDirMode;
    QString StartFilter;
    QString AnalysisOutDir;
    QString ReplaceInPlace;
};

// Reads the lines. Line 7 goes into `settingsMode` and lines 8 on into the record as each is read;
// lines 1 to 6 are handed back only when at least 45 were there, and lines after the last known
// one are never read. On a failure (the file cannot be opened, or it ends before line 45) what was
// stored so far stays stored and the error says why.
// The file is UTF-8; one that is not valid UTF-8 is read as Shift_JIS (CP932). LF line ends are
// accepted as well as CR LF, and a byte-order mark is skipped.
Result<SettingsFileStrings> ReadSettingsFile(const QString &path, QString &settingsMode, SavedOptions &record);

// Writes the seven strings and the record (all SettingsFileLines lines), UTF-8 without a byte-order mark, CR LF after every
// line. The whole file is replaced or, on a failure, left as it was; the failure carries its
// FileError.
Status WriteSettingsFile(const QString &path, const ProgramStrings &strings, const SavedOptions &record);

// What decides where the settings file lives.
struct SettingsPlace {
    QString programDir;
    bool programDirWritable = false;
    QString xdgConfigHome; // $XDG_CONFIG_HOME as set; empty or relative means unset
    QString homeDir;
};

// The file beside the program while its folder can be written, as the program always kept it;
// else, as in an installed package, $XDG_CONFIG_HOME/sorvane/Sorvane.ini (~/.config/... when that
// is unset). Reading and writing both use this one file, so a setting saved is the setting read.
QString settingsFilePath(const SettingsPlace &place);
// The same, for this program's folder on this machine and the user running it.
QString settingsFilePath(const QString &programDir);

// One line of the file: how a value is written and how a line is read.
QString settingsLine(const SavedValue &value);
QString settingsTextLine(const QString &text);
SavedValue parseSettingsLine(const QString &line);

// Text from a file of ours: UTF-8 when the bytes are valid UTF-8, otherwise Shift_JIS (CP932).
QString decodeLocalText(const QByteArray &bytes);

} // namespace sorvane
