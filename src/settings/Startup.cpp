/*
 * Runs start-up, settings loading and shutdown over strings, options and a saved record that the
 * caller owns. StartupSequence loads in a fixed order and, at the first failure, runs fallBack and
 * still returns that failure. Steps that touch a window go through WindowSteps: runStartup passes
 * HostSteps, while the loaders without a window pass the base class, whose steps do nothing. The
 * settings path is kept in the strings at the start of a run, and runShutdown and saveAtOnce write
 * to the path held there, so a load has to come first.
 */
#include "Startup.h"

#include "core/Translate.h"

#include "ReadMe.h"

#include "settings/AnalysisOutput.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sorvane {

namespace StartupMessages {
QString readMeMissing()
{
    return translate("StartupMessages", "Sorvane.txtがありません。");
}
QString readMeUnreadable(const QString &reason)
{
    return translate("StartupMessages", "Sorvane.txtを読み込めません。\n%1").arg(reason);
}
QString settingsNotWritten(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call, so a path that itself contains %2 is not filled in
    // with the reason, as two chained calls would do.
    return translate("StartupMessages", "設定を保存できませんでした。\n%1\n(%2)").arg(path, reason);
}
QString valueNotUsable(const QString &field, const QString &value)
{
    return translate("StartupMessages", "%1 に %2 は使えません。").arg(field, value);
}
QString cannotEnterFolder(const QString &folder)
{
    return translate("StartupMessages", "フォルダに移動できません: %1").arg(folder);
}
QString cannotListFolder(const QString &folder)
{
    return translate("StartupMessages", "フォルダ一覧が開けません: %1").arg(folder);
}
QString settingsIsFolder()
{
    return translate("StartupMessages", "フォルダです。");
}
QString savedSettingsNotUsed()
{
    return translate("StartupMessages", "保存された設定は使いません。");
}
QString laterSettingsNotUsed()
{
    return translate("StartupMessages", "これより後の設定は使いません。");
}
} // namespace StartupMessages

namespace {

using namespace ProgramWords;

void setDefaults(const QString &settingsPath, const QString &programDir, OptionSet &options,
                 ProgramStrings &strings)
{
    options.resetFragments();
    strings.HelpFilePath = JoinPath(HelpFileName, programDir);
    strings.StartFilter = ImageFilter;
    strings.EditorPath = defaultEditorPath();
    strings.SettingsMode = Default;
    strings.SettingsPath = settingsPath;
}

void takeFileStrings(const SettingsFileStrings &lines, const QString &programDir, ProgramStrings &strings)
{
    strings.EditorPath = lines.EditorPath;
    strings.StartFilter = lines.StartFilter;
    strings.AnalysisOutDir = lines.AnalysisOutDir;
    strings.ReplaceInPlace = lines.ReplaceInPlace;
    // A start folder that is empty or gone becomes the program's folder, and below an unknown mode
    // becomes Current. Neither counts as a failure, so a removed folder does not cost the user the
    // other settings.
    strings.StartDir = !lines.StartDir.isEmpty() && QFileInfo(lines.StartDir).isDir() ? lines.StartDir : programDir;
    strings.StartDirMode = isStartDirMode(lines.StartDirMode) ? lines.StartDirMode : Current;
}

// A first run and the fallback leave the same strings; the editor and the pattern keep what they
// held.
void takeProgramFolderStrings(const QString &programDir, ProgramStrings &strings)
{
    strings.StartDir = programDir;
    strings.StartDirMode = Current;
    strings.AnalysisOutDir = ProgramWords::AnalysisOutDir;
    strings.ReplaceInPlace = FalseText;
}

// Carries the strings over to the controls, so it has to run after they are settled: once after
// reading, and again in fallBack, which has just replaced them.
void applyAnalysisOutput(OptionSet &options, ProgramStrings &strings)
{
    options.setValue(Option::ChkAnlyzeOutDir, isReplaceInPlace(strings.ReplaceInPlace) ? 1 : 0);
    options.setText(Option::TxtSorvaneOut, strings.AnalysisOutDir);
    // A window's binding may have run the rule already; once more changes nothing.
    for (const Option control : {Option::ChkAnlyzeOutDir, Option::TxtSorvaneOut})
        followAnalysisOutput(options, control, strings.AnalysisOutDir, strings.ReplaceInPlace);
}

// What start-up does on the window beside loading the settings. The command line has no window.
class WindowSteps
{
public:
    virtual ~WindowSteps() = default;
    // Once the file is read: the start folder and the pattern.
    virtual Status afterReading(ProgramStrings &) { return {}; }
    // Before the saved options go into the controls: the read-me.
    virtual Status beforeApplying() { return {}; }
    // The window's part of the fallback.
    virtual void recover(ProgramStrings &) {}
};

class HostSteps : public WindowSteps
{
public:
    HostSteps(StartupHost &host, const QString &programDir)
        : m_host(host)
        , m_programDir(programDir)
    {
    }

    // The process's current folder follows the start folder too, except on a network share,
    // where the browser stays where the process stood.
    Status afterReading(ProgramStrings &strings) override
    {
        // One network path of the two is enough to skip the move. Start-up then goes on in the
        // folder the process already has, without a failure.
        if (!isNetworkPath(m_programDir) && !isNetworkPath(strings.StartDir)) {
            if (!QDir::setCurrent(strings.StartDir))
                return Unexpected(StartupMessages::cannotEnterFolder(strings.StartDir));
            // Uses currentPath() because the move has already resolved a relative StartDir;
            // "photos" taken a second time would mean photos/photos.
            if (!m_host.setFolder(QDir::currentPath()))
                return Unexpected(StartupMessages::cannotListFolder(QDir::currentPath()));
        }
        // Asked of the host and not copied from StartDir, so it also holds where the move was
        // skipped.
        strings.CurrentDir = m_host.shownFolder();
        m_host.applyStartFilter(strings.StartFilter);
        return {};
    }

    Status beforeApplying() override
    {
        return sorvane::showReadMe(m_programDir, m_host.prompter(),
                                   [this](const QString &text) { m_host.showReadMe(text); });
    }

    // Sets CurrentDir again because the failure may have come before afterReading got that far.
    // The process's folder is not moved here, and an unreadable read-me ends in a message, so
    // nothing is left to report to the caller.
    void recover(ProgramStrings &strings) override
    {
        strings.CurrentDir = m_host.shownFolder();
        m_host.applyStartFilter(strings.StartFilter);
        // Nothing falls back any further, so an unreadable read-me is finally worth a word.
        if (const Status readMe = beforeApplying(); readMe.failed())
            m_host.prompter().ask(
                {StartupMessages::readMeUnreadable(readMe.error()), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
    }

private:
    StartupHost &m_host;
    // A reference to the caller's string, so a HostSteps must not outlive the call that made it.
    const QString &m_programDir;
};

// StartupRecovery: saved options already applied stay applied.
void fallBack(const QString &programDir, OptionSet &options, ProgramStrings &strings, WindowSteps &window)
{
    // The strings come first, since applyAnalysisOutput copies from them into the controls.
    takeProgramFolderStrings(programDir, strings);
    applyAnalysisOutput(options, strings);
    window.recover(strings);
}

// The one start-up sequence. Any failure ends it and runs the fallback instead of the rest.
class StartupSequence
{
public:
    StartupSequence(const QString &programDir, OptionSet &options, ProgramStrings &strings, SavedOptions &record,
                    WindowSteps &window)
        : m_programDir(programDir)
        , m_options(options)
        , m_strings(strings)
        , m_record(record)
        , m_window(window)
    {
    }

    Status run(const QString &settingsPath)
    {
        setDefaults(settingsPath, m_programDir, m_options, m_strings);
        if (const Status read = readSettings(); read.failed()) {
            // Set only for a file that is there but cannot be used; a missing file makes
            // readSettings succeed as a first run.
            m_readingFailed = true;
            return recover(read);
        }
        if (const Status steps = m_window.afterReading(m_strings); steps.failed())
            return recover(steps);
        applyAnalysisOutput(m_options, m_strings);
        if (const Status steps = m_window.beforeApplying(); steps.failed())
            return recover(steps);
        // In a mode that does not apply them, the saved options stay in the record only and the
        // run still succeeds. The record remains available for the next write.
        if (!appliesSavedOptions(m_strings.SettingsMode))
            return {};
        if (const Status applied = ApplySavedOptions(m_record, m_options); applied.failed())
            return recover(applied);
        return {};
    }

    // After a failed run: whether the file itself failed, so that none of its saved options was
    // used, rather than a later step, after which those already applied stay.
    bool readingFailed() const { return m_readingFailed; }

private:
    // The fallback returns nothing, so the caller gets the reason of the step that failed.
    Status recover(Status failure)
    {
        fallBack(m_programDir, m_options, m_strings, m_window);
        return failure;
    }

    Status readSettings()
    {
        if (!QFileInfo::exists(m_strings.SettingsPath)) {
            makeConfigFolder();
            takeProgramFolderStrings(m_programDir, m_strings);
            return {};
        }
        const Result<SettingsFileStrings> lines = ReadSettingsFile(m_strings.SettingsPath, m_strings.SettingsMode,
                                                                   m_record);
        if (lines.failed())
            return Unexpected(lines.error());
        takeFileStrings(*lines, m_programDir, m_strings);
        return {};
    }

    // A first run that keeps its file in the user's configuration folder makes the folder the save
    // needs, for this user only. Should that fail, the save says why.
    void makeConfigFolder() const
    {
        const QString folder = QFileInfo(m_strings.SettingsPath).absolutePath();
        if (QFileInfo(folder) == QFileInfo(m_programDir) || QFileInfo::exists(folder))
            return;
        // Two steps, because only the last folder gets the owner-only permissions: for
        // ~/.config/sorvane, mkpath makes ~/.config with the usual ones, then mkdir makes sorvane.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString &m_programDir;
    OptionSet &m_options;
    ProgramStrings &m_strings;
    SavedOptions &m_record;
    WindowSteps &m_window;
    // Not cleared by run(), so a sequence is meant for a single run.
    bool m_readingFailed = false;
};

} // namespace

Status runStartup(StartupHost &host, const QString &programDir, OptionSet &options, ProgramStrings &strings,
                  SavedOptions &record)
{
    HostSteps window(host, programDir);
    return StartupSequence(programDir, options, strings, record, window)
        .run(settingsFilePath(programDir));
}

void StartupRecovery(StartupHost &host, const QString &programDir, OptionSet &options, ProgramStrings &strings)
{
    HostSteps window(host, programDir);
    fallBack(programDir, options, strings, window);
}

// Without a window, CurrentDir is left as the caller had it, the process's folder does not move
// and no read-me is shown.
Status loadSettings(const QString &settingsPath, const QString &programDir, OptionSet &options,
                    ProgramStrings &strings, SavedOptions &record)
{
    WindowSteps none;
    return StartupSequence(programDir, options, strings, record, none).run(settingsPath);
}

Status runShutdown(const OptionSet &options, ProgramStrings &strings, SavedOptions &record,
                   const std::function<void()> &closeHelp)
{
    if (followsBrowser(strings.StartDirMode))
        strings.StartDir = strings.CurrentDir;
    // Without a capture the record goes out as it stands, holding what was read or last captured,
    // and later changes to the controls are not saved.
    if (capturesAtExit(strings.SettingsMode))
        CaptureOptions(options, record);
    const Status written = WriteSettingsFile(strings.SettingsPath, strings, record);
    // Called before the result is looked at, so a failed write does not leave the help open.
    if (closeHelp)
        closeHelp();
    // Reads through fileError(), which relies on WriteSettingsFile attaching a FileError to its
    // failures.
    if (written.failed())
        return Unexpected(StartupMessages::settingsNotWritten(strings.SettingsPath, written.fileError()->reason()));
    return {};
}

// Captures whatever SettingsMode says, unlike runShutdown. An exit in a mode without capture then
// writes these same values again.
Status saveAtOnce(const OptionSet &options, ProgramStrings &strings, SavedOptions &record)
{
    if (followsBrowser(strings.StartDirMode))
        strings.StartDir = strings.CurrentDir;
    CaptureOptions(options, record);
    if (const Status written = WriteSettingsFile(strings.SettingsPath, strings, record); written.failed())
        return Unexpected(StartupMessages::settingsNotWritten(strings.SettingsPath, written.fileError()->reason()));
    return {};
}

// Opens and measures the file before the sequence starts, so NotOpened means that options, strings
// and record are untouched. A missing file ends there too and is not treated as a first run.
SettingsLoad loadSettingsLikeStartup(const QString &path, const QString &programDir, OptionSet &options,
                                     ProgramStrings &strings, SavedOptions &record)
{
    using State = SettingsLoad::State;
    QFile probe(path);
    if (QFileInfo(path).isDir() || !probe.open(QIODevice::ReadOnly))
        return {State::NotOpened, QFileInfo(path).isDir() ? StartupMessages::settingsIsFolder() : probe.errorString()};
    // Tested here because the sequence would reset strings and options before turning the file
    // down. Exactly 1048576 bytes still passes; one more does not.
    if (probe.size() > MaxSettingsFileBytes)
        return {State::NotOpened, settingsFileTooLarge(probe.size())};
    probe.close();

    WindowSteps none;
    StartupSequence sequence(programDir, options, strings, record, none);
    const Status loaded = sequence.run(path);
    if (loaded.ok())
        return {State::Applied, QString()};
    // With no window steps, a failure after reading can only come from ApplySavedOptions. If the
    // tenth saved option is refused, the nine before it stay applied, hence the wording about
    // later settings.
    return {State::FellBack, loaded.error() + (sequence.readingFailed() ? StartupMessages::savedSettingsNotUsed()
                                                                        : StartupMessages::laterSettingsNotUsed())};
}

} // namespace sorvane
