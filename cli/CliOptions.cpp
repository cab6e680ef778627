/*
 * Turns a command's arguments into options, strings and lists of pages, and writes text to stdout
 * and stderr. parseJobArguments only records what was asked for; applyJobArguments then changes
 * the option set, settings file first and single changes after it. takePageCommand runs both and
 * collects the pages last. Errors travel up as returned texts and are printed in takePageCommand,
 * while a settings file that was only partly usable gives a warning on the way.
 */
#include "CliOptions.h"
#include "Terminal.h"

#include "CliTexts.h"

#include "settings/AnalysisOutput.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "settings/Startup.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sorvane::cli {

QString terminalSafe(const QString &text)
{
    // C0 and C1 controls, DEL, and the marks that reorder the text shown after them.
    const auto isControl = [](char16_t c) {
        // A carriage return counts as a control and would come out as \x0D, which is why
        // forStdout() turns CR LF into line feeds before calling this.
        return (c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E)
            || (c >= 0x2066 && c <= 0x2069);
    };
    QString out;
    out.reserve(text.size());
    // Works on UTF-16 units. Surrogates lie outside all the ranges tested, so characters beyond
    // U+FFFF pass through whole.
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
    const QString shown = shownName(text);
    const QByteArray bytes = (toTerminal ? terminalSafe(shown) : shown).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QByteArray forStdout(const QString &text)
{
    static const bool toTerminal = isatty(STDOUT_FILENO);
    // A file or pipe gets neither the escapes nor the line break change, so a program reading the
    // output sees the control characters themselves.
    if (!toTerminal)
        return shownName(text).toUtf8();
    // A page's CR LF is no command to the terminal; a CR alone could hide what stands before it.
    QString lines = shownName(text);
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
    printError(CliTexts::seeHelp(command));
    return 2;
}

// The steps depend on each other: collectPages() needs strings.AnalysisOutDir, which the settings
// file or a --set may have changed just before. A parse error is printed with the pointer to
// --help, a failed setting with its reason alone. The exclude globs are not applied here; they
// stay in the returned arguments.
std::optional<PageCommand> takePageCommand(const QStringList &args, CliCommand command, const QString &name,
                                           OptionSet &options, ProgramStrings &strings)
{
    Result<JobArguments> parsed = parseJobArguments(args, command);
    if (parsed.failed()) {
        usageError(name, parsed.error());
        return std::nullopt;
    }
    PageCommand taken{std::move(parsed.value()), {}, {}};
    if (const Status applied = applyJobArguments(taken.arguments, options, strings); applied.failed()) {
        printError(applied.error());
        return std::nullopt;
    }
    taken.folders = collectPages(taken.arguments.files, strings.AnalysisOutDir, &taken.notes);
    return taken;
}

namespace {

// The value of the flag at args[i], from "--name=value" or the argument after it.
Result<QString> flagValue(const QStringList &args, int &i, const Flag &flag)
{
    const QString &arg = args.at(i);
    const qsizetype name = qsizetype(std::strlen(flag.name));
    // "--set=A=1" has its "=" at index 5, the length of "--set", so the value is "A=1".
    // "--settings=" gives an empty value, not an error.
    if (arg.size() > name && arg.at(name) == u'=')
        return arg.mid(name + 1);
    if (i + 1 >= args.size())
        return Unexpected(CliTexts::valueMissing(arg));
    // Moves the caller's index too, so the value is not read again as a file or flag. Whatever
    // comes next is taken, even with a leading dash: "--settings --yes" names a file "--yes".
    return args.at(++i);
}

Status takeValue(const Flag &flag, const QString &value, JobArguments &parsed)
{
    switch (flag.id) {
    case FlagId::Settings:
        parsed.settingsFile = value;
        break;
    case FlagId::Set: {
        // Splits at the first "=", so "A=1=2" sets A to "1=2" and "A=" sets it to an empty text.
        // Whether the option accepts the value is decided later, in applyJobArguments().
        const qsizetype eq = value.indexOf(u'=');
        const std::optional<Option> option = optionByName(value.left(eq));
        if (eq < 0 || !option)
            return Unexpected(CliTexts::unknownOption(value));
        parsed.sets.append({*option, value.mid(eq + 1)});
        break;
    }
    case FlagId::SiteRoot:
        // Stored as one more --set, so it keeps its place among them, and a later --set of the
        // same option is applied after it.
        parsed.sets.append({Option::TxtSiteRoot, value});
        break;
    case FlagId::Jobs: {
        bool ok = false;
        const int jobs = value.toInt(&ok);
        // Refuses "0", "-2", "4x" and numbers too large for an int.
        if (!ok || jobs < 1)
            return Unexpected(CliTexts::jobsNotANumber());
        parsed.jobs = jobs;
        break;
    }
    case FlagId::Format: {
        static const std::pair<const char16_t *, ReportFormat> Formats[] = {
            {u"text", ReportFormat::Text}, {u"json", ReportFormat::Json},
            {u"sarif", ReportFormat::Sarif}, {u"github", ReportFormat::Github}};
        const auto known = std::find_if(std::begin(Formats), std::end(Formats),
                                        [&](const auto &format) { return value == format.first; });
        if (known == std::end(Formats))
            return Unexpected(CliTexts::unknownFormat(value));
        parsed.format = known->second;
        break;
    }
    case FlagId::FailOn: {
        // Built apart and stored only when every kind is known. "a, b" and "a,,b" both give two
        // kinds. An empty value stores an empty list, which differs from the flag not being given,
        // and a repeated flag replaces the earlier list.
        QStringList kinds;
        for (const QString &kind : value.split(u',', Qt::SkipEmptyParts)) {
            if (!findingKind(kind.trimmed())) {
                QStringList names;
                for (const FindingKind &known : findingKinds())
                    names.append(QLatin1String(known.name));
                return Unexpected(CliTexts::unknownKind(kind, names.join(u", ")));
            }
            kinds.append(kind.trimmed());
        }
        parsed.failOn = kinds;
        break;
    }
    case FlagId::Exclude:
        // Repeated flags add up here, unlike --fail-on or --format, where the last one counts.
        parsed.excludes.append(value);
        break;
    default:
        break;
    }
    return {};
}

// Takes the flag at args[i]; fails when the table has none of that name for the command.
Status takeFlag(const QStringList &args, int &i, CliCommand command, JobArguments &parsed)
{
    const QString &arg = args.at(i);
    const Flag *flag = flagNamed(arg, command);
    if (!flag)
        return Unexpected(CliTexts::unknownArgument(arg));
    // Tells "--quiet=1" from "--quiet" by length alone. Short flags are shorter than their long
    // name, and the "--" test rules them out in any case.
    const bool joined = arg.size() > qsizetype(std::strlen(flag->name)) && arg.startsWith(u"--");
    if (!flag->value && joined)
        return Unexpected(CliTexts::unknownArgument(arg));
    // Checked before the value is read, so a flag of another command is reported as such even when
    // its value is missing. "--jobs=4" is named as "--jobs" in the message.
    if (!accepts(*flag, command))
        return Unexpected(CliTexts::notAcceptedHere(arg.startsWith(u"--") ? QLatin1String(flag->name) : arg,
                                                    QLatin1String(commandInfo(command).name)));
    if (flag->value) {
        const Result<QString> value = flagValue(args, i, *flag);
        if (value.failed())
            return Unexpected(value.error());
        return takeValue(*flag, *value, parsed);
    }
    switch (flag->id) {
    // --yes and --no write the same field, so the later one wins.
    case FlagId::Yes:
        parsed.answerAll = Answer::Yes;
        break;
    case FlagId::No:
        parsed.answerAll = Answer::No;
        break;
    case FlagId::DryRun:
        parsed.dryRun = true;
        break;
    case FlagId::NoWait:
        parsed.noWait = true;
        break;
    case FlagId::Quiet:
        parsed.quiet = true;
        break;
    case FlagId::Version:
        parsed.version = true;
        break;
    default:
        break;
    }
    return {};
}

} // namespace

Result<JobArguments> parseJobArguments(const QStringList &args, CliCommand command)
{
    JobArguments parsed;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A lone "-" counts as a file, and so does an empty argument. After "--" nothing is a flag
        // any more, not even a second "--".
        if (optionsEnded || arg == u"-" || !arg.startsWith(u'-')) {
            parsed.files.append(arg);
            // Runs parallel to files. For "a --jobs 4 b" the files are a and b and the indexes 0
            // and 3, since takeFlag() moved i past the 4.
            parsed.fileIndexes.append(i);
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (const Status taken = takeFlag(args, i, command, parsed); taken.failed()) {
            return Unexpected(taken.error());
        }
    }
    // Checked after the whole loop, because --version may stand anywhere and needs no file.
    if (parsed.files.isEmpty() && !parsed.version)
        return Unexpected(CliTexts::noFiles());
    return parsed;
}

namespace {

// A glob as a whole-text pattern: * any characters, "/" too; ? one; [...] one of a set.
QRegularExpression globPattern(const QString &glob)
{
    QString pattern;
    for (qsizetype i = 0; i < glob.size(); ++i) {
        const QChar c = glob.at(i);
        if (c == u'*') {
            pattern += u".*";
        } else if (c == u'?') {
            pattern += u'.';
        } else if (c == u'[' && glob.indexOf(u']', i + 2) > 0) {
            // The search for "]" starts after the first member, so "[]]" is a set holding "]". A
            // "[" that is never closed falls through and stands for itself.
            const qsizetype end = glob.indexOf(u']', i + 2);
            QString set = glob.mid(i + 1, end - i - 1);
            if (set.startsWith(u'!'))
                set[0] = u'^';
            // In a set a backslash is an ordinary member; doubling it keeps the regular expression
            // from reading it as an escape.
            pattern += u'[' + set.replace(u"\\"_qs, u"\\\\"_qs) + u']';
            i = end;
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    // Anchored at both ends: "*.png" matches "a.png" but not "a.png.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

} // namespace

void excludePages(QList<PageFolder> &folders, const QStringList &globs)
{
    // Without globs the list stays as it is, folders with no pages included; the clean-up at the
    // end runs only when something could be excluded.
    if (globs.isEmpty())
        return;
    QList<QRegularExpression> patterns;
    for (const QString &glob : globs)
        patterns.append(globPattern(glob));
    const auto matches = [&](const QString &path) {
        QString tail = path.startsWith(u"./") ? path.mid(2) : path;
        while (true) {
            for (const QRegularExpression &pattern : patterns) {
                if (pattern.match(tail).hasMatch())
                    return true;
            }
            const qsizetype slash = tail.indexOf(u'/');
            if (slash < 0)
                return false;
            tail = tail.mid(slash + 1);
        }
    };
    for (PageFolder &folder : folders) {
        // Pages the user named one by one are kept whatever the globs say.
        if (!folder.found)
            continue;
        folder.pages.removeIf([&](const QString &page) { return matches(folder.folder + u'/' + page); });
    }
    // A folder that lost its last page goes too, so later steps get no empty folder from here.
    folders.removeIf([](const PageFolder &folder) { return folder.pages.isEmpty(); });
}

namespace {

// The options as the program would have them after starting with this settings file.
Status takeSettingsFile(const QString &path, OptionSet &options, ProgramStrings &strings)
{
    // A named pipe or a device would hold the run on its first read; only a file is a settings file.
    const FileKind kind = fileKindAt(path);
    // A missing file is let through on purpose: the loader below then decides the outcome and
    // supplies the reason.
    if (kind != FileKind::Regular && kind != FileKind::Missing)
        return Unexpected(CliTexts::settingsNotAFile(path, fileKindWords(kind)));
    SavedOptions record;
    // applicationDirPath() needs an application object; without one the folder stays empty.
    const QString programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const SettingsLoad load = loadSettingsLikeStartup(path, programDir, options, strings, record);
    switch (load.state) {
    case SettingsLoad::State::Applied:
        return {};
    case SettingsLoad::State::FellBack:
        // The run goes on after this warning; only a file that was not opened stops it.
        printError(CliTexts::settingsWarning(path, load.failure));
        return {};
    case SettingsLoad::State::NotOpened:
        break;
    }
    return Unexpected(CliTexts::settingsNotOpened(path, load.failure));
}

} // namespace

// The settings file comes first so that --set overrides what it holds. Changes are applied in the
// order given and stop at the first refusal; those made before it remain in options and strings,
// so a caller should not go on with them after a failure.
Status applyJobArguments(const JobArguments &args, OptionSet &options, ProgramStrings &strings)
{
    if (!args.settingsFile.isEmpty()) {
        if (const Status taken = takeSettingsFile(args.settingsFile, options, strings); taken.failed())
            return taken;
    }
    for (const auto &[option, value] : args.sets) {
        // Starts as Rejected, so a value that is no number for a numeric option ends in the same
        // error as one the setter refuses.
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
            return Unexpected(CliTexts::cannotSet(optionName(option), value));
    }
    // Where no window binds the analysis output controls to their strings, --set must still reach them.
    for (const Option control : {Option::ChkAnlyzeOutDir, Option::TxtSorvaneOut})
        followAnalysisOutput(options, control, strings.AnalysisOutDir, strings.ReplaceInPlace);
    return {};
}

} // namespace sorvane::cli
