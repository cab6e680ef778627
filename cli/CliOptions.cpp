#include "CliOptions.h"

#include "analyze/AnalysisOutput.h"
#include "core/FileErrors.h"
#include "core/Translate.h"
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

QByteArray forStdout(const QString &text)
{
    static const bool toTerminal = isatty(STDOUT_FILENO);
    if (!toTerminal)
        return text.toUtf8();
    // A page's CR LF is no command to the terminal; a CR alone could hide what stands before it.
    QString lines = text;
    lines.replace(u"\r\n"_qs, u"\n"_qs);
    return terminalSafe(lines).toUtf8();
}

void printOut(const QString &text)
{
    const QByteArray bytes = forStdout(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int usageError(const QString &command, const QString &reason)
{
    printError(reason);
    printError(translate("Cli", "使い方は sorvane-cli %1 --help で表示します。").arg(command));
    return 2;
}

namespace {

// "--name=value" or "--name value": the value, and how many arguments the option took.
Result<QString> optionValue(const QStringList &args, int &i, QStringView name)
{
    const QString &arg = args.at(i);
    if (arg.size() > name.size() && arg.startsWith(name) && arg.at(name.size()) == u'=')
        return arg.mid(name.size() + 1);
    if (i + 1 >= args.size())
        return Unexpected(translate("Cli", "%1 の値がありません。").arg(arg));
    return args.at(++i);
}

bool isOption(const QString &arg, QStringView name)
{
    return arg == name || (arg.startsWith(name) && arg.size() > name.size() && arg.at(name.size()) == u'=');
}

// Takes one option at args[i]; fails when it is not one the command knows.
Status takeOption(const QStringList &args, int &i, JobExtras extras, JobArguments &parsed)
{
    const QString &arg = args.at(i);
    if (arg == u"--yes" || arg == u"--no") {
        parsed.answerAll = arg == u"--yes" ? Answer::Yes : Answer::No;
    } else if (extras.dryRun && arg == u"--dry-run") {
        parsed.dryRun = true;
    } else if (extras.noWait && arg == u"--no-wait") {
        parsed.noWait = true;
    } else if (isOption(arg, u"--settings")) {
        const Result<QString> value = optionValue(args, i, u"--settings");
        if (value.failed())
            return Unexpected(value.error());
        parsed.settingsFile = *value;
    } else if (isOption(arg, u"--set")) {
        const Result<QString> value = optionValue(args, i, u"--set");
        if (value.failed())
            return Unexpected(value.error());
        const qsizetype eq = value->indexOf(u'=');
        const std::optional<Option> option = optionByName(value->left(eq));
        if (eq < 0 || !option)
            return Unexpected(translate("Cli", "不明なオプションです: %1").arg(*value));
        parsed.sets.append({*option, value->mid(eq + 1)});
    } else if (extras.jobs && isOption(arg, u"--jobs")) {
        const Result<QString> value = optionValue(args, i, u"--jobs");
        if (value.failed())
            return Unexpected(value.error());
        bool ok = false;
        const int jobs = value->toInt(&ok);
        if (!ok || jobs < 1)
            return Unexpected(translate("Cli", "--jobs には 1 以上の数を指定してください。"));
        parsed.jobs = jobs;
    } else if (extras.format && isOption(arg, u"--format")) {
        const Result<QString> value = optionValue(args, i, u"--format");
        if (value.failed())
            return Unexpected(value.error());
        if (*value != u"text" && *value != u"json")
            return Unexpected(translate("Cli", "--format には text か json を指定してください: %1").arg(*value));
        parsed.json = *value == u"json";
    } else {
        return Unexpected(translate("Cli", "不明な引数です: %1").arg(arg));
    }
    return {};
}

} // namespace

Result<JobArguments> parseJobArguments(const QStringList &args, JobExtras extras)
{
    JobArguments parsed;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnded || arg == u"-" || !arg.startsWith(u'-')) {
            parsed.files.append(arg);
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (const Status taken = takeOption(args, i, extras, parsed); taken.failed()) {
            return Unexpected(taken.error());
        }
    }
    if (parsed.files.isEmpty())
        return Unexpected(translate("Cli", "ファイルが指定されていません。"));
    return parsed;
}

namespace {

// The options as the program would have them after starting with this settings file.
Status takeSettingsFile(const QString &path, OptionSet &options, ProgramStrings &strings)
{
    // A named pipe or a device would hold the run on its first read; only a file is a settings file.
    const FileKind kind = fileKindAt(path);
    if (kind != FileKind::Regular && kind != FileKind::Missing)
        return Unexpected(translate("Cli", "設定ファイルを開けません: %1 (%2です)").arg(path, fileKindWords(kind)));
    SavedOptions record;
    const QString programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const SettingsLoad load = loadSettingsLikeStartup(path, programDir, options, strings, record);
    switch (load.state) {
    case SettingsLoad::State::Applied:
        return {};
    case SettingsLoad::State::FellBack:
        printError(translate("Cli", "警告: 設定ファイル %1: %2").arg(path, load.failure));
        return {};
    case SettingsLoad::State::NotOpened:
        break;
    }
    return Unexpected(translate("Cli", "設定ファイルを開けません: %1 (%2)").arg(path, load.failure));
}

} // namespace

Status applyJobArguments(const JobArguments &args, OptionSet &options, ProgramStrings &strings)
{
    if (!args.settingsFile.isEmpty()) {
        if (const Status taken = takeSettingsFile(args.settingsFile, options, strings); taken.failed())
            return taken;
    }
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
        if (result == OptionSet::SetResult::Rejected)
            return Unexpected(translate("Cli", "%1 に %2 は設定できません。").arg(optionName(option), value));
    }
    // Where no window binds the analysis output controls to their strings, --set must still reach them.
    for (const Option control : {Option::ChkAnlyzeOutDir, Option::TxtSorvaneOut})
        followAnalysisOutput(options, control, strings.AnalysisOutDir, strings.ReplaceInPlace);
    return {};
}

} // namespace sorvane::cli
