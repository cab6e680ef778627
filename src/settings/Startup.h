#pragma once

#include "ProgramStrings.h"
#include "SavedOptions.h"
#include "SettingsFile.h"

#include "core/OptionSet.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Result.h"

#include <QString>

#include <functional>
#include <optional>

namespace sorvane {

// What start-up touches on the main window. The window implements it with its real widgets,
// tests with a fake. Before start-up the folder list shows the process's current folder, as a
// fresh one does. Centring the window is the window's own business, before it calls runStartup;
// the option controls are reached through the OptionSet, which the window mirrors, and CurrentDir
// is kept by the folder list's own change handler once start-up has set it.
class StartupHost
{
public:
    virtual ~StartupHost() = default;

    // Moves the folder list (DirList), and the file list with it, to `folder`. False when the
    // folder cannot be entered; the lists then stay where they were.
    virtual bool setFolder(const QString &folder) = 0;
    // The folder the folder list shows now.
    virtual QString shownFolder() const = 0;
    // The text of the pattern box (CmbFileName) and the pattern of the file list both become
    // `pattern`.
    virtual void applyStartFilter(const QString &pattern) = 0;
    // Replaces the whole text of the log box (TextLog) with the read-me, line ends as in the file.
    virtual void showReadMe(const QString &text) = 0;
    // For the message about a missing read-me.
    virtual Prompter &prompter() = 0;
};

// The window's load: program-wide strings from their defaults and the settings file (the one
// settingsFilePath(programDir) names, which shut-down writes), the file panel in the start folder
// with the start pattern, the analysis output controls, the read-me in the log, and, unless the
// settings mode is exactly "Default", the saved options put back into the controls. Any failure
// on the way runs StartupRecovery instead of the remaining steps, and the Status fails with why
// (for the curious: the user is never told); what the fallback recovered stays in place.
// The process's current folder follows the start folder, except when the start folder or the
// program's folder is a network path; the folder list then stays where it stands.
//
// The analysis output controls are set through the option set (ChkAnlyzeOutDir, TxtSorvaneOut).
// Whoever owns the binding between them and AnalysisOutDir/ReplaceInPlace may have connected it;
// either way the two strings are taken from the controls afterwards (an emptied TxtSorvaneOut
// refilled first), so they agree with the controls whether or not a binding is connected.
Status runStartup(StartupHost &host, const QString &programDir, OptionSet &options,
                  ProgramStrings &strings, SavedOptions &record);

// Falls back to the program's folder and the default analysis output, sets the pattern again and
// shows the read-me again. Saved options already applied stay applied.
void StartupRecovery(StartupHost &host, const QString &programDir, OptionSet &options,
                     ProgramStrings &strings);

// The window's closing steps: the start folder brought up to date, the snapshot taken in mode
// "LastExit", the settings file written, then `closeHelp` (may be empty). A file that could not be
// written is a failure with the message to show; the program ends either way.
Status runShutdown(const OptionSet &options, ProgramStrings &strings, SavedOptions &record,
                   const std::function<void()> &closeHelp);

// "即保存" after the dialog has set its strings (named apart from MenuHost::saveSettingsNow, which a
// window implements by calling it): the start folder brought up to date, the snapshot
// taken whatever the settings mode, and the file written. A failure carries the message to show.
Status saveAtOnce(const OptionSet &options, ProgramStrings &strings, SavedOptions &record);

// Start-up without a window: the strings from their defaults and the settings file at
// `settingsPath`, the analysis output controls, and the record applied unless the mode is exactly
// "Default"; on a short file or a bad value the same fallback as start-up, without its window
// steps, and a Status failed with why as runStartup's. runStartup is this sequence with the
// window's folder list, pattern and read-me woven in.
Status loadSettings(const QString &settingsPath, const QString &programDir, OptionSet &options,
                    ProgramStrings &strings, SavedOptions &record);

// loadSettings for the command-line tool, which must be able to open the file it was given:
// NotOpened leaves everything as it was; `failure` says why it was not opened or what fell back.
struct SettingsLoad {
    enum class State { Applied, FellBack, NotOpened };
    State state = State::Applied;
    QString failure;
};
SettingsLoad loadSettingsLikeStartup(const QString &path, const QString &programDir, OptionSet &options,
                                     ProgramStrings &strings, SavedOptions &record);

namespace StartupMessages {
QString readMeMissing();
QString readMeUnreadable(const QString &reason);
QString settingsNotWritten(const QString &path, const QString &reason);
QString valueNotUsable(const QString &field, const QString &value);
QString cannotEnterFolder(const QString &folder);
QString cannotListFolder(const QString &folder);
QString settingsIsFolder();
QString savedSettingsNotUsed();
QString laterSettingsNotUsed();
} // namespace StartupMessages

} // namespace sorvane
