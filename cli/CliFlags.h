#pragma once

#include <QString>

#include <optional>
#include <span>

// What sorvane-cli accepts, in one place: the parser, --help, the "not accepted here" error, the
// manual page and the shell completions are all made from these tables.
namespace sorvane::cli {

enum class CliCommand : unsigned { Probe = 1, Output = 2, Analyze = 4, Check = 8, Restore = 16 };

enum class Language { Japanese, English };

enum class FlagId { Settings, Set, SiteRoot, Yes, No, DryRun, NoWait, Jobs, Format, FailOn, Exclude, Quiet, Version, Help, EndOfOptions };

struct Flag {
    FlagId id;
    const char *name;  // "--settings"
    char shortName;    // 'q' for -q; 0 when there is none
    const char *value; // what the value is called ("FILE"); nullptr when the flag takes none
    bool valueJoined;  // shown as --name=VALUE rather than --name VALUE
    unsigned commands; // CliCommand bits
    // UTF-8; a line break goes on under the text. A flag without its own text is shown on the
    // line of the flag before it ("--yes | --no").
    const char *helpJa;
    const char *helpEn;
};

struct CommandInfo {
    CliCommand command;
    const char *name;
    const char *operands;      // "[OPTIONS] PAGE|FOLDER..."
    const char *listLabel;     // how the list of commands shows it
    const char *summaryJa;     // one line, for the list of commands
    const char *summaryEn;
    const char *descriptionJa; // what the command does, lines
    const char *descriptionEn;
    const char *exitJa; // the exit statuses, lines
    const char *exitEn;
};

// A kind of finding of the check: its name, whether it makes the exit status 1 unless
// --fail-on says otherwise, and what it means (the SARIF rule's help).
struct FindingKind {
    const char *name;
    bool failsByDefault;
    const char *helpJa;
    const char *helpEn;
};

std::span<const Flag> flagTable();
std::span<const CommandInfo> commandTable();
std::span<const FindingKind> findingKinds();

const CommandInfo *commandByName(QStringView name);
const CommandInfo &commandInfo(CliCommand command);
const FindingKind *findingKind(QStringView name);
bool accepts(const Flag &flag, CliCommand command);

// The flag an argument names ("--set=A=1" names --set, "-q" names --quiet), whichever command
// takes it; for a flag listed once per command, the entry of `command` when there is one.
const Flag *flagNamed(QStringView argument, std::optional<CliCommand> command = std::nullopt);

// "--settings FILE", "-q, --quiet", "--yes | --no": how a flag stands in the usage.
QString flagLabel(const Flag &flag);
QString text(const char *ja, const char *en, Language language);

// The usage of one command (--help), and the list of commands.
QString commandUsage(CliCommand command, Language language = Language::Japanese);
QString usage(Language language = Language::Japanese);

} // namespace sorvane::cli
