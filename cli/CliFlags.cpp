/*
 * Holds the tables of flags, commands and finding kinds, with their Japanese and English texts,
 * and looks up and prints what is in them. An argument goes through flagNamed to a row of the flag
 * table, and accepts tells whether a command takes that row. usage and commandUsage lay the same
 * rows out as help, so lookup and help cannot disagree about which flags exist. The tables are
 * constants that live as long as the program, so pointers, references and spans handed out here
 * stay valid and nobody frees them.
 */
#include "CliFlags.h"

#include <QList>
#include <QStringList>

#include <array>
#include <cstring>

namespace sorvane::cli {

namespace {

// The enumerator's value is used as the mask itself, with no shift. Each CliCommand therefore has
// to be a different power of two, or accepts would mix commands up.
constexpr unsigned bit(CliCommand command)
{
    return unsigned(command);
}

// The commands that work with options, which is all but probe. It has nothing to do with the flag
// --jobs, which just analyze and check take.
constexpr unsigned Jobs = bit(CliCommand::Output) | bit(CliCommand::Analyze) | bit(CliCommand::Check) | bit(CliCommand::Restore);
// The commands that take --yes and --no. check is left out, so both flags are missing from its
// usage too.
constexpr unsigned Asking = bit(CliCommand::Output) | bit(CliCommand::Analyze) | bit(CliCommand::Restore);
// All five commands, for --help and the bare --.
constexpr unsigned Every = Jobs | bit(CliCommand::Probe);

// The order is the order of --help and of the manual page.
constexpr std::array Flags{
    Flag{FlagId::Settings, "--settings", 0, "FILE", false, Jobs,
         "設定ファイルからオプションを読み込みます (起動時と同じ手順)",
         "reads the options from a settings file, as the program does when it starts"},
    Flag{FlagId::Set, "--set", 0, "NAME=VALUE", false, Jobs,
         "オプションを 1 つ、コントロール名で設定します (設定ファイルの後、繰り返し可)",
         "sets one option by its control's name (after the settings file; repeatable)"},
    Flag{FlagId::SiteRoot, "--site-root", 0, "DIR", false, bit(CliCommand::Analyze) | bit(CliCommand::Check),
         "「/」で始まるパスを DIR から探します (--set TxtSiteRoot=DIR と同じ)",
         "looks up the paths that begin with \"/\" under DIR (the same as --set TxtSiteRoot=DIR)"},
    Flag{FlagId::Yes, "--yes", 0, nullptr, false, Asking,
         "すべての質問に「はい」(または「いいえ」) で答えます。指定がなければ\n"
         "端末では尋ね、端末でなければ既定のボタンで答えます",
         "answers every question with yes (or no); without either, a terminal is asked\n"
         "and anything else gets the default button"},
    Flag{FlagId::No, "--no", 0, nullptr, false, Asking, "", ""},
    Flag{FlagId::Help, "--help", 'h', nullptr, false, Every, "この使い方を表示します", "shows this usage"},
    Flag{FlagId::EndOfOptions, "--", 0, nullptr, false, Every, "これ以降の引数はすべてファイルとして扱います",
         "every argument after it is a file"},
    Flag{FlagId::DryRun, "--dry-run", 0, nullptr, false, bit(CliCommand::Analyze),
         "何も書き込まず、変わるページごとの差分 (unified diff, UTF-8) を\n"
         "標準出力に書きます",
         "writes nothing; the diff of each page that would change (unified diff,\n"
         "UTF-8) goes to standard output"},
    Flag{FlagId::DryRun, "--dry-run", 0, nullptr, false, bit(CliCommand::Restore), "何も書き込まず、何をするかをログに書きます",
         "writes nothing; the log says what it would do"},
    Flag{FlagId::Jobs, "--jobs", 0, "N", false, bit(CliCommand::Analyze),
         "ページを N 個のスレッドで処理します (指定がなければコア数、最大 8)",
         "works on the pages with N threads (the cores, at most 8, when not given)"},
    Flag{FlagId::Jobs, "--jobs", 0, "N", false, bit(CliCommand::Check),
         "ページを N 個のスレッドで読みます (指定がなければ全コア)",
         "reads the pages with N threads (every core when not given)"},
    Flag{FlagId::NoWait, "--no-wait", 0, nullptr, false, bit(CliCommand::Analyze) | bit(CliCommand::Restore),
         "別の実行が使っているフォルダを待たず、すぐに終わります (終了コード 1)",
         "a folder another run is writing ends the command at once (exit status 1)"},
    Flag{FlagId::Format, "--format", 0, "text|json|sarif|github", true, bit(CliCommand::Check),
         "text: 1 行ずつ (既定) / json: 見つかったものと集計を 1 つの JSON 文書で /\n"
         "sarif: SARIF 2.1.0 の 1 つの run で / github: GitHub Actions の注釈で書きます",
         "text: one line each (the default) / json: the findings and the summary in\n"
         "one JSON document / sarif: one SARIF 2.1.0 run / github: GitHub Actions\n"
         "annotations"},
    Flag{FlagId::FailOn, "--fail-on", 0, "KIND,...", true, bit(CliCommand::Check),
         "見つかると終了コードを 1 にする種類 (既定: skipped と no-intrinsic-size\n"
         "以外のすべて)",
         "the kinds that make the exit status 1 when found (default: all but skipped\n"
         "and no-intrinsic-size)"},
    Flag{FlagId::Exclude, "--exclude", 0, "GLOB", true, bit(CliCommand::Analyze) | bit(CliCommand::Check),
         "フォルダから集めたページのうち、パスか名前が GLOB に合うものを除きます\n"
         "(繰り返し可)",
         "leaves out the pages found in folders whose path or name matches GLOB\n"
         "(repeatable)"},
    Flag{FlagId::Quiet, "--quiet", 'q', nullptr, false, bit(CliCommand::Check),
         "見つかったものとエラーだけを書きます (集計などを書きません)",
         "writes only the findings and the errors (no summary)"},
    Flag{FlagId::Version, "--version", 0, nullptr, false, bit(CliCommand::Probe), "バージョンを表示します",
         "shows the version"},
};

// The fields are positional: command, name, operands, label for the list of usage, then summary,
// description and exit text, each in Japanese and English. The list labels are padded by hand so
// that [OPTIONS] lines up, and the longest, "analyze [OPTIONS] PAGE|DIR...", fills exactly the 29
// characters usage reserves. Line breaks in the descriptions and exit texts are printed as they
// stand by commandUsage. A new command also needs its bit in the masks above to get the shared
// flags.
constexpr std::array Commands{
    CommandInfo{CliCommand::Probe, "probe", "FILE...", "probe FILE...",
                "画像の種類と幅・高さを表示します", "shows the kind, width and height of images",
                "画像の種類・幅・高さ・ファイルを、1 ファイル 1 行のタブ区切りで出力します。\n"
                "固有のサイズがない SVG (viewBox だけのもの) の幅と高さは - です。- は標準入力から読んだ画像です。",
                "Writes the kind, width, height and file of each image, one tab-separated line\n"
                "a file; - for both sides of an SVG without an intrinsic size. - is an image read\n"
                "from standard input.",
                "終了コード: 0 実行した / 1 ないファイルがあった / 2 使い方の誤り",
                "Exit status: 0 done / 1 a file was missing / 2 usage error"},
    CommandInfo{CliCommand::Output, "output", "[OPTIONS] IMAGE...", "output  [OPTIONS] IMAGE...",
                "画像の HTML 出力を行い、ページを標準出力に書きます",
                "makes the HTML page of images and writes it to standard output",
                "同じフォルダの画像について HTML 出力を行い、できたページを標準出力に書きます。",
                "Makes the HTML page of images of one folder and writes it to standard output.",
                "終了コード: 0 最後まで実行した / 1 途中で終わった (メッセージを表示) / 2 使い方の誤り",
                "Exit status: 0 ran to its end / 1 ended early (a message says why) / 2 usage error"},
    CommandInfo{CliCommand::Analyze, "analyze", "[OPTIONS] PAGE|FOLDER...", "analyze [OPTIONS] PAGE|DIR...",
                "ページの IMG タグにサイズを書き込みます (HTML 解析)",
                "writes the image sizes into the IMG tags of pages",
                "ページの IMG タグに画像のサイズを書き込みます (フォルダごとに 1 回の HTML 解析)。",
                "Writes the sizes of the images into the IMG tags of pages (one analysis a\n"
                "folder).",
                "終了コード: 0 最後まで実行した (--dry-run: 変わるページがない) /\n"
                "            1 途中で終わったページがある (--dry-run: 変わるページがある) / 2 使い方の誤り",
                "Exit status: 0 ran to its end (--dry-run: no page would change) /\n"
                "             1 a page ended early (--dry-run: a page would change) / 2 usage error"},
    CommandInfo{CliCommand::Check, "check", "[OPTIONS] PAGE|FOLDER...", "check   [OPTIONS] PAGE|DIR...",
                "サイズのない・合わない IMG タグを報告します。何も書き込みません",
                "reports IMG tags without sizes or with wrong ones; writes nothing",
                "ページを読み、サイズのない・画像と合わない IMG タグ、見つからない・読めない画像、調べなかった\n"
                "パスを 1 行ずつ「パス:行:桁: 種類: 説明」の形で報告し、最後に集計を 1 行書きます。何も書き込みません。\n"
                "- は標準入力から読んだページです。",
                "Reads pages and reports, one line each as \"path:line:column: kind: message\", the IMG\n"
                "tags without sizes or with sizes that do not match their images, the images not\n"
                "found or not readable and the paths not looked up, then a summary line. Writes\n"
                "nothing. - is a page read from standard input.",
                "終了コード: 0 --fail-on の種類が見つからなかった / 1 見つかった /\n"
                "            2 使い方の誤り、または読めない入力があった",
                "Exit status: 0 no kind of --fail-on was found / 1 one was found /\n"
                "             2 usage error, or an input could not be read"},
    CommandInfo{CliCommand::Restore, "restore", "[OPTIONS] PAGE|FOLDER...", "restore [OPTIONS] PAGE|DIR...",
                "置き換えで控えた元のページを元に戻します", "puts back the originals a replacing run kept",
                "置き換え (ChkAnlyzeOutDir=1) で出力先に控えた元のページを、元の場所に戻し、戻した控えを片付けます。\n"
                "ページがプログラムの書き換えたままのときだけ戻します。その後に変更されたページは、質問に Yes と\n"
                "答えたときだけ戻します (--yes で全部 Yes、既定は No)。フォルダは、そこに記録された控えすべてです。",
                "Puts the originals that a replacing run (ChkAnlyzeOutDir=1) kept in the output folder\n"
                "back in their places and tidies the kept copies away. A page changed since the run\n"
                "is put back only when the question is answered Yes (--yes: all). A folder stands for\n"
                "every original recorded there.",
                "終了コード: 0 記録されたページをすべて戻した / 1 戻さなかったページがある / 2 使い方の誤り",
                "Exit status: 0 every recorded page was put back / 1 a page was not / 2 usage error"},
};

// The flag tells whether the kind fails by default, and the manual prints it. The text of
// --fail-on names skipped and no-intrinsic-size as the exceptions by hand, so changing a value
// here means changing that text in both languages.
constexpr std::array Kinds{
    FindingKind{"missing-size", true, "WIDTH か HEIGHT がない IMG タグ",
                "an IMG tag without WIDTH or HEIGHT"},
    FindingKind{"stale-size", true, "WIDTH と HEIGHT が画像のサイズと合わない IMG タグ",
                "an IMG tag whose WIDTH and HEIGHT do not match its image"},
    FindingKind{"missing-image", true, "SRC の画像が見つからない", "the image of SRC was not found"},
    FindingKind{"unknown-image", true, "SRC のファイルを画像として読めない",
                "the file of SRC could not be read as an image"},
    FindingKind{"no-intrinsic-size", false, "画像に固有のサイズがない (サイズを書けない)",
                "the image has no size of its own to write"},
    FindingKind{"srcset-missing", true, "SRCSET の候補の画像が見つからない",
                "an image candidate of SRCSET was not found"},
    FindingKind{"srcset-width", true, "SRCSET の幅の記述 (800w など) が候補の画像の幅と合わない",
                "a width descriptor of SRCSET (800w, ...) does not match its image's width"},
    FindingKind{"srcset-ratio", true, "SRCSET の候補の縦横比がタグのサイズと 1 ピクセルを超えて違う",
                "an image candidate of SRCSET differs from the tag's aspect ratio by more than a pixel"},
    FindingKind{"skipped", false, "調べなかったパスやページ (https: の画像、読めないページなど)",
                "a path or page not looked up (an https: image, a page that could not be read, ...)"},
};

// The help texts hold Japanese in narrow literals and have to be decoded as UTF-8. Names are plain
// ASCII, which is why QLatin1String is enough for them elsewhere.
QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The span refers to the table and copies nothing. Its order matters to callers: cliManual takes
// the text of the first row when a name comes twice, and --no has to follow --yes for the usage to
// join them.
std::span<const Flag> flagTable()
{
    return Flags;
}

// The order is that of the list in usage and of the entries in the manual and the completions.
std::span<const CommandInfo> commandTable()
{
    return Commands;
}

std::span<const FindingKind> findingKinds()
{
    return Kinds;
}

// The match is exact, so "Check" or a shortened name finds nothing. The result is null for an
// unknown name and has to be tested.
const CommandInfo *commandByName(QStringView name)
{
    for (const CommandInfo &info : Commands) {
        if (name == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

const CommandInfo &commandInfo(CliCommand command)
{
    for (const CommandInfo &info : Commands) {
        if (info.command == command)
            return info;
    }
    // Reached when the value matches no row, such as a combination of bits. The first row, probe,
    // then stands in, because a reference has to refer to something.
    return Commands.front();
}

// Takes one name at a time: a list such as "missing-size,skipped" has to be split before, since it
// matches no row as a whole and gives null.
const FindingKind *findingKind(QStringView name)
{
    for (const FindingKind &kind : Kinds) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

// The answer is about this row, not about the flag's name. The --jobs row of analyze refuses
// check, although another --jobs row accepts it.
bool accepts(const Flag &flag, CliCommand command)
{
    return (flag.commands & bit(command)) != 0;
}

// Null means that the argument is no known flag. A row that comes back may still belong to other
// commands, so a caller that passes a command has to ask accepts as well; this lets it tell an
// unknown flag from one that the command does not take. Without a command the first row of the
// name is returned.
const Flag *flagNamed(QStringView argument, std::optional<CliCommand> command)
{
    QStringView name = argument;
    char shortName = 0;
    // This test comes before the one for a letter, so that the bare -- is looked up as a name and
    // not as the letter -.
    if (argument.startsWith(u"--")) {
        // What follows the = is cut off for the lookup: --jobs=4 is found as --jobs. Whether the
        // flag takes a value at all is not looked at, so --quiet=1 finds --quiet.
        if (const qsizetype eq = argument.indexOf(u'='); eq > 0)
            name = argument.left(eq);
    } else if (argument.size() == 2 && argument.at(0) == u'-' && argument.at(1).unicode() < 0x80) {
        // Just ASCII reaches this cast, so no character is cut down to a different one. The name
        // is emptied, as the comparison below then goes by letter.
        shortName = char(argument.at(1).unicode());
        name = {};
    } else {
        // A file name ends here, as do the single - that stands for standard input and joined
        // letters such as -qh.
        return nullptr;
    }
    const Flag *found = nullptr;
    for (const Flag &flag : Flags) {
        // A letter of 0 means that a long name was given. Rows without a letter hold 0 too, so
        // they cannot match while a letter is being looked for.
        const bool named = shortName ? flag.shortName == shortName : name == QLatin1String(flag.name);
        if (!named)
            continue;
        // A row the command accepts wins at once, even after another row of the same name. For
        // --jobs and check, the analyze row is met first and remembered, then the check row is
        // returned.
        if (!command || accepts(flag, *command))
            return &flag;
        // The first row of the name is kept for the case that no row fits: --jobs with probe gives
        // the analyze row, which accepts refuses.
        if (!found)
            found = &flag;
    }
    return found;
}

// Any language other than Japanese gets the English text.
QString text(const char *ja, const char *en, Language language)
{
    return fromUtf8(language == Language::Japanese ? ja : en);
}

// Gives "-h, --help", "--jobs N" or "--format=text|json|sarif|github". The character before the
// value shows how it has to be typed, as a separate argument or joined with =.
QString flagLabel(const Flag &flag)
{
    QString label = flag.shortName ? u"-"_qs + QLatin1Char(flag.shortName) + u", " : QString();
    label += QLatin1String(flag.name);
    if (flag.value)
        label += (flag.valueJoined ? u'=' : u' ') + QLatin1String(flag.value);
    return label;
}

// Puts together the usage line, description, options and exit text. The rows are collected before
// they are printed, because a later flag can still lengthen the label of the row before it.
QString commandUsage(CliCommand command, Language language)
{
    const CommandInfo &info = commandInfo(command);
    const bool ja = language == Language::Japanese;
    QString out = (ja ? u"使い方: sorvane-cli "_qs : u"Usage: sorvane-cli "_qs) + QLatin1String(info.name) + u' '
        + QLatin1String(info.operands) + u'\n' + text(info.descriptionJa, info.descriptionEn, language) + u'\n';
    // check alone takes --fail-on, so its usage alone lists the names that can be given there.
    if (command == CliCommand::Check) {
        QStringList names;
        for (const FindingKind &kind : Kinds)
            names.append(QLatin1String(kind.name));
        out += (ja ? u"種類: "_qs : u"Kinds: "_qs) + names.join(u", ") + u'\n';
    }
    out += ja ? u"オプション (ファイルの前後どこにでも置けます):\n"_qs : u"Options (before, between or after the files):\n"_qs;
    // Each flag's label, its text at column 23 (or on the next line under a long label).
    QList<std::pair<QString, QStringList>> rows;
    for (const Flag &flag : Flags) {
        if (!accepts(flag, command))
            continue;
        const QString help = text(flag.helpJa, flag.helpEn, language);
        // An empty text marks a flag that shares the line of the one before it: --no turns the
        // label --yes into "--yes | --no". It has to follow its partner directly and be taken by
        // the same commands, or it would be joined to some other flag. The test for rows keeps
        // last() from being called on an empty list.
        if (help.isEmpty() && !rows.isEmpty())
            rows.last().first += u" | "_qs + flagLabel(flag);
        else
            rows.append({flagLabel(flag), help.split(u'\n')});
    }
    // split returns at least one piece even for an empty text, so front() has something to return.
    for (const auto &[label, lines] : rows) {
        // Two spaces and a label padded to 21 put the text behind 23 characters, and a label of 19
        // still leaves two spaces before it. "--fail-on=KIND,..." has 18 and fits;
        // "--format=text|json|sarif|github" has 31 and gets a line to itself.
        if (label.size() <= 19)
            out += u"  "_qs + label.leftJustified(21, u' ') + lines.front() + u'\n';
        else
            out += u"  "_qs + label + u'\n' + QString(23, u' ') + lines.front() + u'\n';
        // Further lines of the text are indented by the same 23 characters, so the breaks written
        // in the table decide how wide the column gets.
        for (qsizetype i = 1; i < lines.size(); ++i)
            out += QString(23, u' ') + lines.at(i) + u'\n';
    }
    return out + text(info.exitJa, info.exitEn, language) + u'\n';
}

// Prints the short list of commands; the flags of each are left to commandUsage.
QString usage(Language language)
{
    const bool ja = language == Language::Japanese;
    QString out = ja ? u"使い方: sorvane-cli COMMAND [OPTIONS] FILE...\nコマンド:\n"_qs
                     : u"Usage: sorvane-cli COMMAND [OPTIONS] FILE...\nCommands:\n"_qs;
    for (const CommandInfo &info : Commands) {
        const QString label = QLatin1String(info.listLabel);
        // Two spaces, 29 for the label and one more put the summaries behind 32 characters.
        // leftJustified does not cut, so a longer label would push its own summary to the right.
        out += u"  "_qs + label.leftJustified(29, u' ') + u' ' + text(info.summaryJa, info.summaryEn, language) + u'\n';
    }
    out += ja ? u"sorvane-cli COMMAND --help でコマンドごとの使い方を、--version でバージョンを表示します。\n"
                u"終了コード: 0 最後まで実行した / 1 途中で終わった (check: 見つかった) / 2 使い方の誤り\n"_qs
              : u"sorvane-cli COMMAND --help shows the usage of a command, --version the version.\n"
                u"Exit status: 0 ran to its end / 1 ended early (check: found) / 2 usage error\n"_qs;
    return out;
}

} // namespace sorvane::cli
