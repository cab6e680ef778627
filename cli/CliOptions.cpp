#include "CliOptions.h"

#include "analyze/AnalysisOutput.h"
#include "core/FileErrors.h"
#include "settings/Startup.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace sorvane::cli {

QString terminalSafe(const QString &text)
{
    // C0 and C1 controls, DEL, and the marks that reorder the text shown after them.
    const auto isControl = [](char16_t c) {
        return (c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E)
            || (c >= 0x2066 && c <= 0x2069);
    };
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!isControl(c))
            out += ch;
        else if (c <= 0xFF)
            out += u"\\x" + QString::number(c, 16).toUpper().rightJustified(2, u'0');
        else
            out += u"\\u" + QString::number(c, 16).toUpper();
    }
    return out;
}

void printError(const QString &text)
{
    static const bool toTerminal = isatty(STDERR_FILENO);
    const QByteArray bytes = (toTerminal ? terminalSafe(text) : text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

std::optional<JobArguments> parseJobArguments(const QStringList &args, QString &error)
{
    JobArguments parsed;
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--") {
            ++i;
            break;
        }
        if (arg == u"--yes" || arg == u"--no") {
            parsed.answerAll = arg == u"--yes" ? Answer::Yes : Answer::No;
        } else if (arg == u"--settings" || arg == u"--set") {
            if (i + 1 >= args.size()) {
                error = arg + u" の値がありません。";
                return std::nullopt;
            }
            const QString value = args.at(++i);
            if (arg == u"--settings") {
                parsed.settingsFile = value;
                continue;
            }
            const qsizetype eq = value.indexOf(u'=');
            const std::optional<Option> option = optionByName(value.left(eq));
            if (eq < 0 || !option) {
                error = u"不明なオプションです: " + value;
                return std::nullopt;
            }
            parsed.sets.append({*option, value.mid(eq + 1)});
        } else if (arg.startsWith(u"--")) {
            error = u"不明な引数です: " + arg;
            return std::nullopt;
        } else {
            break;
        }
    }
    parsed.files = args.mid(i);
    if (parsed.files.isEmpty()) {
        error = QStringLiteral("ファイルが指定されていません。");
        return std::nullopt;
    }
    return parsed;
}

namespace {

// The options as the program would have them after starting with this settings file.
bool takeSettingsFile(const QString &path, OptionSet &options, ProgramStrings &strings, QString &error)
{
    // A named pipe or a device would hold the run on its first read; only a file is a settings file.
    const FileKind kind = fileKindAt(path);
    if (kind != FileKind::Regular && kind != FileKind::Missing) {
        error = u"設定ファイルを開けません: " + path + u" (" + fileKindWords(kind) + u"です)";
        return false;
    }
    SavedOptions record;
    const QString programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const SettingsLoad load = loadSettingsLikeStartup(path, programDir, options, strings, record);
    switch (load.state) {
    case SettingsLoad::State::Applied:
        return true;
    case SettingsLoad::State::FellBack:
        printError(u"警告: 設定ファイル " + path + u": " + load.failure);
        return true;
    case SettingsLoad::State::NotOpened:
        break;
    }
    error = u"設定ファイルを開けません: " + path + u" (" + load.failure + u')';
    return false;
}

} // namespace

bool applyJobArguments(const JobArguments &args, OptionSet &options, ProgramStrings &strings, QString &error)
{
    if (!args.settingsFile.isEmpty() && !takeSettingsFile(args.settingsFile, options, strings, error))
        return false;
    for (const auto &[option, value] : args.sets) {
        OptionSet::SetResult result = OptionSet::SetResult::Rejected;
        if (isTextOption(option)) {
            result = options.setText(option, value);
        } else {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (ok)
                result = options.setValue(option, number);
        }
        if (result == OptionSet::SetResult::Rejected) {
            error = optionName(option) + u" に " + value + u" は設定できません。";
            return false;
        }
    }
    // Where no window binds the analysis output controls to their strings, --set must still reach them.
    for (const Option control : {Option::ChkAnlyzeOutDir, Option::TxtSorvaneOut})
        followAnalysisOutput(options, control, strings.AnalysisOutDir, strings.ReplaceInPlace);
    return true;
}

} // namespace sorvane::cli
