#include "Startup.h"

#include "core/ImageProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sorvane {

namespace StartupMessages {
QString readMeMissing()
{
    return QStringLiteral("Sorvane.txtがありません。");
}
QString readMeUnreadable(const QString &reason)
{
    return u"Sorvane.txtを読み込めません。\n" + reason;
}
QString settingsNotWritten(const QString &path, const QString &reason)
{
    return u"設定を保存できませんでした。\n" + path + u"\n(" + reason + u')';
}
} // namespace StartupMessages

namespace {

using namespace SettingWords;

void setDefaults(const QString &programDir, OptionSet &options, ProgramStrings &strings)
{
    options.resetFragments();
    strings.HelpFilePath = JoinPath(HelpFileName, programDir);
    strings.StartFilter = ImageFilter;
    strings.EditorPath = defaultEditorPath();
    strings.SettingsMode = Default;
    strings.SettingsPath = JoinPath(SettingsFileName, programDir);
}

void takeFileStrings(const SettingsFileStrings &lines, const QString &programDir, ProgramStrings &strings)
{
    strings.EditorPath = lines.EditorPath;
    strings.StartFilter = lines.StartFilter;
    strings.AnalysisOutDir = lines.AnalysisOutDir;
    strings.ReplaceInPlace = lines.ReplaceInPlace;
    strings.StartDir = !lines.StartDir.isEmpty() && QFileInfo(lines.StartDir).isDir() ? lines.StartDir : programDir;
    strings.StartDirMode = lines.StartDirMode == Specific || lines.StartDirMode == Current ? lines.StartDirMode : Current;
}

// The editor and the pattern keep the defaults that setDefaults gave them.
void takeFirstRunStrings(const QString &programDir, ProgramStrings &strings)
{
    strings.StartDir = programDir;
    strings.StartDirMode = Current;
    strings.AnalysisOutDir = SettingWords::AnalysisOutDir;
    strings.ReplaceInPlace = FalseText;
}

// The parts of the fallback that concern no window.
void recoverStrings(const QString &programDir, ProgramStrings &strings)
{
    strings.StartDir = programDir;
    strings.StartDirMode = Current;
    strings.AnalysisOutDir = SettingWords::AnalysisOutDir;
    strings.ReplaceInPlace = FalseText;
}

void applyAnalysisOutput(OptionSet &options, ProgramStrings &strings)
{
    options.setValue(Option::ChkAnlyzeOutDir, strings.ReplaceInPlace == TrueText ? 1 : 0);
    options.setText(Option::TxtSorvaneOut, strings.AnalysisOutDir);
    syncAnalysisOutput(options, strings);
}

QString applyFailureText(const ApplyFailure &failure)
{
    return savedFieldName(failure.option) + u" に " + failure.value + u" は使えません。";
}

// The steps of the window's load that may fail report why; StartupRecovery then takes over.
class StartupSequence
{
public:
    StartupSequence(StartupHost &host, const QString &programDir, OptionSet &options, ProgramStrings &strings,
                    SavedOptions &record)
        : m_host(host)
        , m_programDir(programDir)
        , m_options(options)
        , m_strings(strings)
        , m_record(record)
    {
    }

    std::optional<QString> run()
    {
        setDefaults(m_programDir, m_options, m_strings);
        if (auto failure = readSettings())
            return failure;
        if (auto failure = enterStartFolder())
            return failure;
        applyPattern(m_host, m_strings);
        applyAnalysisOutput(m_options, m_strings);
        if (auto failure = showReadMe(m_host, m_programDir))
            return failure;
        if (m_strings.SettingsMode == Default)
            return std::nullopt;
        if (const auto failure = ApplySavedOptions(m_record, m_options))
            return applyFailureText(*failure);
        return std::nullopt;
    }

    static void applyPattern(StartupHost &host, const ProgramStrings &strings)
    {
        host.applyStartFilter(strings.StartFilter);
    }

    static std::optional<QString> showReadMe(StartupHost &host, const QString &programDir)
    {
        const QString path = JoinPath(ReadMeFileName, programDir);
        if (!QFileInfo(path).isFile()) {
            host.prompter().ask({StartupMessages::readMeMissing(), {}, Buttons::Ok, Icon::Information, Answer::Ok});
            return std::nullopt;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
        host.showReadMe(decodeLocalText(file.readAll()));
        return std::nullopt;
    }

private:
    std::optional<QString> readSettings()
    {
        if (!QFileInfo::exists(m_strings.SettingsPath)) {
            takeFirstRunStrings(m_programDir, m_strings);
            return std::nullopt;
        }
        QString failure;
        const auto lines = ReadSettingsFile(m_strings.SettingsPath, m_strings.SettingsMode, m_record, &failure);
        if (!lines)
            return failure;
        takeFileStrings(*lines, m_programDir, m_strings);
        return std::nullopt;
    }

    // The process's current folder follows the start folder too, except on a network share,
    // where the browser stays where the process stood.
    std::optional<QString> enterStartFolder()
    {
        if (!isNetworkPath(m_programDir) && !isNetworkPath(m_strings.StartDir)) {
            if (!QDir::setCurrent(m_strings.StartDir))
                return u"フォルダに移動できません: " + m_strings.StartDir;
            if (!m_host.setFolder(QDir::currentPath()))
                return u"フォルダ一覧が開けません: " + QDir::currentPath();
        }
        m_strings.CurrentDir = m_host.shownFolder();
        return std::nullopt;
    }

    StartupHost &m_host;
    const QString &m_programDir;
    OptionSet &m_options;
    ProgramStrings &m_strings;
    SavedOptions &m_record;
};

} // namespace

bool isNetworkPath(const QString &path)
{
    const auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

void syncAnalysisOutput(OptionSet &options, ProgramStrings &strings)
{
    if (options.text(Option::TxtSorvaneOut).isEmpty())
        options.setText(Option::TxtSorvaneOut, SettingWords::AnalysisOutDir);
    strings.AnalysisOutDir = options.text(Option::TxtSorvaneOut);
    const int replace = options.value(Option::ChkAnlyzeOutDir);
    if (replace == 0 || replace == 1)
        strings.ReplaceInPlace = replace == 1 ? TrueText : FalseText;
}

StartupOutcome runStartup(StartupHost &host, const QString &programDir, OptionSet &options,
                          ProgramStrings &strings, SavedOptions &record)
{
    StartupSequence sequence(host, programDir, options, strings, record);
    const std::optional<QString> failure = sequence.run();
    if (!failure)
        return {};
    StartupRecovery(host, programDir, options, strings);
    return {true, *failure};
}

void StartupRecovery(StartupHost &host, const QString &programDir, OptionSet &options, ProgramStrings &strings)
{
    recoverStrings(programDir, strings);
    strings.CurrentDir = host.shownFolder();
    StartupSequence::applyPattern(host, strings);
    applyAnalysisOutput(options, strings);
    // Nothing falls back any further, so an unreadable read-me is finally worth a word.
    if (const auto failure = StartupSequence::showReadMe(host, programDir))
        host.prompter().ask(
            {StartupMessages::readMeUnreadable(*failure), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
}

std::optional<QString> runShutdown(const OptionSet &options, ProgramStrings &strings, SavedOptions &record,
                                   const std::function<void()> &closeHelp)
{
    if (strings.StartDirMode == Current)
        strings.StartDir = strings.CurrentDir;
    if (strings.SettingsMode == LastExit)
        CaptureOptions(options, record);
    const std::optional<QString> failure = WriteSettingsFile(strings.SettingsPath, strings, record);
    if (closeHelp)
        closeHelp();
    if (failure)
        return StartupMessages::settingsNotWritten(strings.SettingsPath, *failure);
    return std::nullopt;
}

std::optional<QString> saveAtOnce(const OptionSet &options, ProgramStrings &strings, SavedOptions &record)
{
    if (strings.StartDirMode == Current)
        strings.StartDir = strings.CurrentDir;
    CaptureOptions(options, record);
    if (const auto failure = WriteSettingsFile(strings.SettingsPath, strings, record))
        return StartupMessages::settingsNotWritten(strings.SettingsPath, *failure);
    return std::nullopt;
}

SettingsLoad loadSettingsLikeStartup(const QString &path, const QString &programDir, OptionSet &options,
                                     ProgramStrings &strings, SavedOptions &record, QString *failure)
{
    const auto report = [failure](const QString &why) {
        if (failure)
            *failure = why;
    };
    QFile probe(path);
    if (QFileInfo(path).isDir() || !probe.open(QIODevice::ReadOnly)) {
        report(QFileInfo(path).isDir() ? QStringLiteral("フォルダです。") : probe.errorString());
        return SettingsLoad::NotOpened;
    }
    probe.close();

    setDefaults(programDir, options, strings);
    strings.SettingsPath = path;
    const auto fallBack = [&](const QString &why) {
        recoverStrings(programDir, strings);
        applyAnalysisOutput(options, strings);
        report(why);
        return SettingsLoad::FellBack;
    };

    QString readFailure;
    const auto lines = ReadSettingsFile(path, strings.SettingsMode, record, &readFailure);
    if (!lines)
        return fallBack(readFailure + u"保存された設定は使いません。");
    takeFileStrings(*lines, programDir, strings);
    applyAnalysisOutput(options, strings);
    if (strings.SettingsMode != Default) {
        if (const auto applyFailure = ApplySavedOptions(record, options))
            return fallBack(applyFailureText(*applyFailure) + u"これより後の設定は使いません。");
    }
    return SettingsLoad::Applied;
}

} // namespace sorvane
