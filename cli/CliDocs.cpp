/*
 * Builds the troff manual pages of sorvane-cli and sorvane and the bash, zsh and fish completions
 * of sorvane-cli, each as one string, and writes the chosen one to standard output. printDocument
 * picks the builder by kind and name. All but windowManual read the command and flag tables when
 * they run, so a new flag turns up in them by itself; completion of its value needs a case for its
 * FlagId here. Flag texts carry line breaks meant for the usage, so they pass through paragraph
 * first, and then through roff for a manual or quoted for a shell.
 */
#include "CliDocs.h"

#include "CliFlags.h"
#include "CliOptions.h"
#include "core/Options.h"

#include <QStringList>

namespace sorvane::cli {

namespace {

// Text as troff reads it: backslashes and hyphens escaped, no line that starts as a request.
QString roff(QString text)
{
    // Backslashes go first, because the hyphen step adds backslashes of its own. In this order
    // --set ends as \-\-set; in the other it would end as \e-\e-set.
    text.replace(u'\\', u"\\e"_qs);
    text.replace(u'-', u"\\-"_qs);
    QStringList lines = text.split(u'\n');
    // The test is made per line, since troff takes . or ' as the start of a request at the
    // beginning of a line. \& prints nothing and keeps the character after it from being read that
    // way. It is added after the escaping above, which would otherwise turn its backslash into \e.
    for (QString &line : lines) {
        if (line.startsWith(u'.') || line.startsWith(u'\''))
            line.prepend(u"\\&");
    }
    return lines.join(u'\n');
}

QString en(const char *text)
{
    return QString::fromUtf8(text);
}

// Lines joined into one paragraph, for the places where the usage's line breaks do not belong.
QString paragraph(const char *text)
{
    // Trimming also drops the spaces that align continuation lines in the usage, as before "1 a
    // page ended early" in the exit text of analyze. An empty text splits into one empty piece and
    // comes back empty, which the isEmpty tests in cliManual and shortHelp count on.
    QStringList words;
    for (const QString &line : en(text).split(u'\n'))
        words.append(line.trimmed());
    return words.join(u' ');
}

// The commands that take a flag of this name (some are listed once per command).
QString commandsOf(const Flag &flag)
{
    QStringList names;
    for (const CommandInfo &info : commandTable()) {
        // flagNamed prefers the row this command accepts but falls back to the first row of that
        // name, so its answer still has to pass accepts. --dry-run has one row for analyze and one
        // for restore: either row gives "analyze, restore", while probe gets the analyze row back
        // and is left out.
        const Flag *taken = flagNamed(QString::fromLatin1(flag.name), info.command);
        if (taken && accepts(*taken, info.command))
            names.append(QLatin1String(info.name));
    }
    return names.join(u", ");
}

// A flag's label in troff: its names bold, its value italic.
QString roffLabel(const Flag &flag)
{
    // shortName is 0 for a flag without a letter; with one, --help becomes \fB\-h\fR,
    // \fB\-\-help\fR. The font changes are put around text that roff has already escaped, since
    // roff would print their backslashes as characters.
    QString label = flag.shortName ? u"\\fB\\-"_qs + QLatin1Char(flag.shortName) + u"\\fR, " : QString();
    label += u"\\fB"_qs + roff(QLatin1String(flag.name)) + u"\\fR";
    if (flag.value)
        label += (flag.valueJoined ? u"="_qs : u" "_qs) + u"\\fI" + roff(QLatin1String(flag.value)) + u"\\fR";
    return label;
}

// The literal parts are finished troff and must not go through roff; the texts from the tables
// must. Each part ends in a line break, because the next one may open with a request such as .TP,
// which counts at the start of a line.
QString cliManual()
{
    // Adjacent literals join at compile time and the u of the first covers the narrow ones after
    // it. That is how the version gets into the title line, so SORVANE_VERSION has to be a string
    // literal.
    QString out = u".TH SORVANE\\-CLI 1 \"\" \"sorvane " SORVANE_VERSION "\" \"User Commands\"\n"
                  ".SH NAME\n"
                  "sorvane\\-cli \\- sizes of the images in hand\\-written web pages, from the command line\n"
                  ".SH SYNOPSIS\n"
                  ".B sorvane\\-cli\n"
                  ".I COMMAND\n"
                  "[\\fIOPTIONS\\fR] \\fIFILE\\fR...\n"
                  ".SH DESCRIPTION\n"
                  "The command\\-line tool of\n"
                  ".BR sorvane (1):\n"
                  "it probes images, makes HTML pages of images, writes the sizes of the images into\n"
                  "the IMG tags of pages, puts back what a replacing run replaced, and checks pages for IMG tags without sizes or with wrong ones.\n"
                  "Messages are in Japanese.\n"
                  ".SH COMMANDS\n"_qs;
    for (const CommandInfo &info : commandTable()) {
        // The line after .TP is the tag of the entry, here the name and its operands. The .br
        // starts the exit text on a new line, as paragraph has removed the breaks inside both
        // texts.
        out += u".TP\n\\fB"_qs + QLatin1String(info.name) + u"\\fR " + roff(QLatin1String(info.operands)) + u'\n'
            + roff(paragraph(info.descriptionEn)) + u"\n.br\n" + roff(paragraph(info.exitEn)) + u'\n';
    }
    out += u".SH OPTIONS\n"
           "Options stand before, between or after the files; a value is given as\n"
           "\\fB\\-\\-name\\fR=\\fIvalue\\fR or as the argument after the option.\n"_qs;
    // A name with one row per command gets a single entry, worded by its first row. --jobs is thus
    // described in the words for analyze, while commandsOf still lists both analyze and check
    // under it.
    QStringList shown;
    for (const Flag &flag : flagTable()) {
        if (shown.contains(QLatin1String(flag.name)))
            continue;
        shown.append(QLatin1String(flag.name));
        const QString help = paragraph(flag.helpEn);
        out += u".TP\n"_qs + roffLabel(flag) + u'\n';
        // --no has an empty text in the table because the usage shows it beside --yes. Here it has
        // an entry of its own and needs words; shortHelp fills in the same ones.
        out += help.isEmpty() ? u"answers every question with no\n"_qs : roff(help) + u'\n';
        out += u"(" + roff(commandsOf(flag)) + u")\n";
    }
    out += u".SH KINDS OF FINDINGS\n"
           "What\n.B check\nreports; the kinds marked as failing make the exit status 1 unless\n"
           ".B \\-\\-fail\\-on\nchooses others.\n"_qs;
    // The mark behind each kind comes from failsByDefault: stale-size gets " (fails)", skipped
    // gets " (reported only)".
    for (const FindingKind &kind : findingKinds()) {
        out += u".TP\n.B "_qs + roff(QLatin1String(kind.name)) + u'\n' + roff(en(kind.helpEn))
            + (kind.failsByDefault ? u" (fails)\n"_qs : u" (reported only)\n"_qs);
    }
    // These exit codes are written by hand, apart from the exit texts in the command table that
    // are printed further up the same page. A change to one has to be carried over to the other.
    out += u".SH EXIT STATUS\n"
           "0 the command ran to its end (check: nothing that fails was found);\n"
           "1 it ended early (check: something that fails was found; probe: a file was missing);\n"
           "2 usage error (check: or an input could not be read).\n"
           ".SH EXAMPLES\n"
           ".nf\n"
           "sorvane\\-cli check \\-\\-format=github site/\n"
           "sorvane\\-cli check \\-\\-format=sarif \\-\\-exclude=\"drafts/*\" site/ > sorvane.sarif\n"
           "sorvane\\-cli analyze \\-\\-dry\\-run site/ | less\n"
           "cat page.html | sorvane\\-cli check \\-q \\-\n"
           ".fi\n"
           ".SH SEE ALSO\n"
           ".BR sorvane (1)\n"_qs;
    return out;
}

// The whole page is one literal, already escaped, so a hyphen or backslash added to it has to be
// escaped by hand.
QString windowManual()
{
    return u".TH SORVANE 1 \"\" \"sorvane " SORVANE_VERSION "\" \"User Commands\"\n"
           ".SH NAME\n"
           "sorvane \\- sizes of the images in hand\\-written web pages\n"
           ".SH SYNOPSIS\n"
           ".B sorvane\n"
           ".SH DESCRIPTION\n"
           "A window for people who write web pages by hand: it shows the images of a folder,\n"
           "makes an HTML page of the chosen images, and writes the width and height of each\n"
           "image into the IMG tags of pages (the analysis). Its texts are in Japanese; its help\n"
           "is in the Help menu.\n"
           ".PP\n"
           "The same jobs run from the command line with\n"
           ".BR sorvane\\-cli (1).\n"
           ".SH FILES\n"
           ".TP\n"
           ".I Sorvane.ini\n"
           "The settings, beside the program when its folder can be written, else in\n"
           ".IR $XDG_CONFIG_HOME/sorvane/ \\(em\n"
           ".B sorvane\\-cli \\-\\-version\n"
           "names the file in use.\n"
           ".SH SEE ALSO\n"
           ".BR sorvane\\-cli (1)\n"_qs;
}

// The values --set can take for each option: 0/1 for a check box, each button of a group; a
// text any.
QStringList setValues()
{
    // A group of three buttons gives NAME=0, NAME=1 and NAME=2. A text option gives NAME= with
    // nothing behind it, and the bash script skips such an entry when it offers values. The
    // completions join the list with spaces, so an entry must not contain one.
    QStringList values;
    for (const OptionInfo &info : optionTable()) {
        const QString name = QLatin1String(info.name);
        switch (info.kind) {
        case OptionKind::CheckBox:
            values << name + u"=0" << name + u"=1";
            break;
        case OptionKind::Group:
            for (int button = 0; button < info.buttons; ++button)
                values << name + u'=' + QString::number(button);
            break;
        case OptionKind::Text:
            values << name + u'=';
            break;
        }
    }
    return values;
}

// For check, false gives --help and --quiet, and true gives --settings, --set, --site-root,
// --jobs, --format=, --fail-on= and --exclude=. The = at the end marks a value joined to its name;
// the bash script looks for it to leave out the space after the completed word. The bare -- is not
// offered.
QStringList longNames(CliCommand command, bool withValue)
{
    QStringList names;
    for (const Flag &flag : flagTable()) {
        if (accepts(flag, command) && flag.id != FlagId::EndOfOptions && (flag.value != nullptr) == withValue
            && !names.contains(QLatin1String(flag.name)))
            names.append(QLatin1String(flag.name) + (withValue && flag.valueJoined ? u"="_qs : QString()));
    }
    return names;
}

QString kindNames(QChar separator)
{
    QStringList names;
    for (const FindingKind &kind : findingKinds())
        names.append(QLatin1String(kind.name));
    return names.join(separator);
}

// The script returns as soon as a step applies: the command for the first word, then the value of
// a --set, then what the previous word asks for, then what the typed word begins with. File names
// are what remains when no step matched.
QString bashCompletion()
{
    QStringList commands;
    for (const CommandInfo &info : commandTable())
        commands.append(QLatin1String(info.name));
    QString caseFlags;
    for (const CommandInfo &info : commandTable()) {
        // One arm of the script's inner case per command, flags without a value first. For probe
        // it reads: probe) flags="--help --version" ;;
        caseFlags += u"        "_qs + QLatin1String(info.name) + u") flags=\""
            + (longNames(info.command, false) + longNames(info.command, true)).join(u' ') + u"\" ;;\n";
    }
    // Names from the tables stand between double quotes as they are, so they must stay free of
    // spaces, quotes and dollar signs. While the 1 of --set NAME=1 is typed, bash has the words
    // --set, NAME, = and 1, so --set is three words back and NAME two. Right after the =, --set is
    // two back and NAME one; cur is then emptied, as no value begins with =.
    return u"# bash completion for sorvane-cli, made from its flag table\n"
           "_sorvane_cli_set_names=\""_qs + setValues().join(u' ') + u"\"\n"
           "_sorvane_cli()\n"
           "{\n"
           "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"\" flags=\"\"\n"
           "    [ \"$COMP_CWORD\" -gt 0 ] && prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
           "    COMPREPLY=()\n"
           "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "        COMPREPLY=($(compgen -W \"" + commands.join(u' ') + u" --help --version\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    # With = among the word breaks, --set NAME=VALUE comes as NAME, =, VALUE.\n"
           "    local set_name=\"\"\n"
           "    if [ \"$prev\" = \"=\" ] && [ \"$COMP_CWORD\" -ge 3 ] && [ \"${COMP_WORDS[COMP_CWORD-3]}\" = \"--set\" ]; then\n"
           "        set_name=\"${COMP_WORDS[COMP_CWORD-2]}\"\n"
           "    elif [ \"$cur\" = \"=\" ] && [ \"${COMP_WORDS[COMP_CWORD-2]}\" = \"--set\" ]; then\n"
           "        set_name=\"$prev\"; cur=\"\"\n"
           "    fi\n"
           "    if [ -n \"$set_name\" ]; then\n"
           "        local value values=\"\"\n"
           "        for value in $_sorvane_cli_set_names; do\n"
           "            [ \"${value%%=*}\" = \"$set_name\" ] && [ -n \"${value#*=}\" ] && values=\"$values ${value#*=}\"\n"
           "        done\n"
           "        COMPREPLY=($(compgen -W \"$values\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    case \"$prev\" in\n"
           "    --set)\n"
           "        if [[ \"$cur\" == *=* ]]; then\n"
           "            COMPREPLY=($(compgen -W \"$_sorvane_cli_set_names\" -- \"$cur\"))\n"
           "        else\n"
           "            local names=\"\" value\n"
           "            for value in $_sorvane_cli_set_names; do names=\"$names ${value%%=*}=\"; done\n"
           "            COMPREPLY=($(compgen -W \"$names\" -- \"$cur\"))\n"
           "            compopt -o nospace 2>/dev/null\n"
           "        fi\n"
           "        return ;;\n"
           "    --settings) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
           "    --jobs) return ;;\n"
           "    esac\n"
           "    case \"$cur\" in\n"
           "    --format=*) COMPREPLY=($(compgen -P --format= -W \"text json sarif github\" -- \"${cur#--format=}\")); return ;;\n"
           "    --fail-on=*) COMPREPLY=($(compgen -P --fail-on= -W \"" + kindNames(u' ') + u"\" -- \"${cur#--fail-on=}\")); return ;;\n"
           "    -*)\n"
           "        case \"${COMP_WORDS[1]}\" in\n"
           + caseFlags +
           u"        esac\n"
           "        COMPREPLY=($(compgen -W \"$flags\" -- \"$cur\"))\n"
           "        [[ \"${COMPREPLY[0]}\" == *= ]] && compopt -o nospace 2>/dev/null\n"
           "        return ;;\n"
           "    esac\n"
           "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "}\n"
           "complete -o filenames -F _sorvane_cli sorvane-cli\n";
}

// Single-quoted for the shells, with what zsh's _arguments reads in a description escaped.
QString quoted(QString text, bool forZsh)
{
    if (forZsh) {
        text.replace(u'[', u"\\["_qs);
        text.replace(u']', u"\\]"_qs);
        text.replace(u':', u"\\:"_qs);
    }
    // A single quote cannot stand inside single quotes in bash or zsh, so the string is closed, an
    // escaped quote added and the string opened again: control's becomes 'control'\''s'. fish
    // reads this form the same way.
    text.replace(u'\'', u"'\\''"_qs);
    return u'\'' + text + u'\'';
}

// The first part of a flag's text, short enough for a completion menu.
QString shortHelp(const Flag &flag)
{
    QString help = paragraph(flag.helpEn);
    if (help.isEmpty())
        help = u"answers every question with no"_qs;
    // The text is cut before its first bracketed remark: "answers every question with yes (or no);
    // without either, ..." shrinks to "answers every question with yes". Without such a remark
    // indexOf gives -1 and the text stays whole.
    const qsizetype cut = help.indexOf(u" (");
    return cut > 0 ? help.left(cut) : help;
}

// Gives the last part of a zsh _arguments spec, which says how the value is completed.
QString valueAction(const Flag &flag)
{
    switch (flag.id) {
    case FlagId::Settings:
        return u"_files"_qs;
    case FlagId::SiteRoot:
        return u"_files -/"_qs;
    case FlagId::Set:
        return u"(" + setValues().join(u' ') + u')';
    case FlagId::Format:
        return u"(text json sarif github)"_qs;
    case FlagId::FailOn:
        // The value is a list with commas, so _sequence completes one kind after another instead
        // of a single word.
        return u"_sequence compadd - " + kindNames(u' ');
    default:
        // A lone space tells _arguments that a value is due but that nothing can be offered for
        // it, as for the N of --jobs.
        return u" "_qs;
    }
}

QString zshCompletion()
{
    QString out = u"#compdef sorvane-cli\n# zsh completion for sorvane-cli, made from its flag table\n"
                  "_sorvane_cli() {\n"
                  "  local -a commands\n"
                  "  commands=(\n"_qs;
    // _describe splits each entry at the colon into name and description. The colon therefore has
    // to stay bare, which is why quoted is called with false.
    for (const CommandInfo &info : commandTable())
        out += u"    "_qs + quoted(QLatin1String(info.name) + u':' + en(info.summaryEn), false) + u'\n';
    out += u"  )\n"
           "  if (( CURRENT == 2 )); then\n"
           "    _describe -t commands command commands\n"
           "    _arguments '--help[shows the usage]' '--version[shows the version]'\n"
           "    return\n"
           "  fi\n"
           "  case $words[2] in\n"_qs;
    for (const CommandInfo &info : commandTable()) {
        // shift words drops the program's name, so _arguments sees the command in its place.
        // CURRENT goes down by one with it, or it would point past the word being completed.
        out += u"  "_qs + QLatin1String(info.name) + u")\n    shift words; (( CURRENT-- ))\n    _arguments -s";
        for (const Flag &flag : flagTable()) {
            // Rows are filtered by command, so unlike in the manual each command shows its own
            // text: --dry-run reads differently under analyze and restore.
            if (!accepts(flag, info.command) || flag.id == FlagId::EndOfOptions)
                continue;
            // The leading * lets a flag be offered again after it was used. It belongs to the
            // flags whose table text calls them repeatable.
            const bool repeats = flag.id == FlagId::Set || flag.id == FlagId::Exclude;
            // The help stands between square brackets in the spec, so brackets of its own are
            // escaped.
            const QString help = u'[' + shortHelp(flag).replace(u'[', u"\\["_qs).replace(u']', u"\\]"_qs) + u']';
            QString argument = (repeats ? u"*"_qs : QString()) + QLatin1String(flag.name)
                + (flag.value && flag.valueJoined ? u"="_qs : QString()) + help;
            // Colons separate the parts of a spec, so those inside the value's label are escaped.
            // --jobs under analyze comes out as --jobs[works on the pages with N threads]:N: with
            // the lone space as its last part.
            if (flag.value)
                argument += u':' + QLatin1String(flag.value).toString().replace(u':', u"\\:"_qs) + u':' + valueAction(flag);
            // The spec is quoted with false because its brackets and colons are syntax here; the
            // parts that needed escaping were treated above.
            out += u" \\\n      "_qs + quoted(argument, false);
            // The letter gets a spec of its own that ends after the help. That suffices while
            // --help and --quiet, which take no value, are the flags with letters.
            if (flag.shortName)
                out += u" \\\n      "_qs + quoted(u"-"_qs + QLatin1Char(flag.shortName) + help, false);
        }
        out += u" \\\n      '*:file:_files'\n    ;;\n"_qs;
    }
    out += u"  esac\n}\n_sorvane_cli \"$@\"\n"_qs;
    return out;
}

QString fishCompletion()
{
    // -f turns file names off for the whole command; the -F line further down turns them on again
    // once a command has been typed.
    QString out = u"# fish completion for sorvane-cli, made from its flag table\n"
                  "complete -c sorvane-cli -f\n"_qs;
    QStringList commands;
    for (const CommandInfo &info : commandTable()) {
        commands.append(QLatin1String(info.name));
        out += u"complete -c sorvane-cli -n __fish_use_subcommand -a "_qs + QLatin1String(info.name) + u" -d "
            + quoted(en(info.summaryEn), false) + u'\n';
    }
    out += u"complete -c sorvane-cli -n __fish_use_subcommand -l help -d 'shows the usage'\n"
           "complete -c sorvane-cli -n __fish_use_subcommand -l version -d 'shows the version'\n"
           "complete -c sorvane-cli -n '__fish_seen_subcommand_from "_qs + commands.join(u' ') + u"' -F\n";
    // Each row gives a line of its own, so a name with two rows gets two lines, told apart by the
    // commands in their conditions.
    for (const Flag &flag : flagTable()) {
        if (flag.id == FlagId::EndOfOptions)
            continue;
        QStringList takers;
        for (const CommandInfo &info : commandTable()) {
            if (accepts(flag, info.command))
                takers.append(QLatin1String(info.name));
        }
        // fish wants the long name without its hyphens, so the first two characters are skipped.
        // Every name in the table has to begin with --, and the bare -- was passed over above
        // because nothing would be left of it.
        out += u"complete -c sorvane-cli -n '__fish_seen_subcommand_from "_qs + takers.join(u' ') + u"' -l "
            + QString::fromLatin1(flag.name + 2);
        if (flag.shortName)
            out += u" -s "_qs + QLatin1Char(flag.shortName);
        if (flag.value) {
            // -r says that the flag needs a value. --jobs and --exclude get nothing more, as there
            // is no list to offer for them.
            out += u" -r"_qs;
            if (flag.id == FlagId::Settings)
                out += u" -F"_qs;
            else if (flag.id == FlagId::SiteRoot)
                out += u" -a '(__fish_complete_directories)'"_qs;
            else if (flag.id == FlagId::Set)
                out += u" -a " + quoted(setValues().join(u' '), false);
            else if (flag.id == FlagId::Format)
                out += u" -a 'text json sarif github'"_qs;
            else if (flag.id == FlagId::FailOn)
                out += u" -a " + quoted(kindNames(u' '), false);
        }
        out += u" -d " + quoted(shortHelp(flag), false) + u'\n';
    }
    return out;
}

} // namespace

// Kind and name have to fit together: Manual with "bash" gives 2, just as an unknown name does,
// and then nothing is printed. Names are compared exactly, including case.
int printDocument(DocumentKind kind, const char *name)
{
    const QString which = QString::fromLocal8Bit(name);
    QString text;
    if (kind == DocumentKind::Manual && which == u"sorvane-cli")
        text = cliManual();
    else if (kind == DocumentKind::Manual && which == u"sorvane")
        text = windowManual();
    else if (kind == DocumentKind::Completion && which == u"bash")
        text = bashCompletion();
    else if (kind == DocumentKind::Completion && which == u"zsh")
        text = zshCompletion();
    else if (kind == DocumentKind::Completion && which == u"fish")
        text = fishCompletion();
    else
        return 2;
    // The output is UTF-8 whatever the locale, although the name was read in the local encoding.
    // The size is counted in bytes after the conversion.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}

} // namespace sorvane::cli
