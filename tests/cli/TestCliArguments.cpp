#include "CliOptions.h"

#include <QtTest>

using namespace sorvane;
using namespace sorvane::cli;

namespace {

// The parse as one line: files, then each option that was given, or the error.
QString described(const QStringList &args, CliCommand command)
{
    const Result<JobArguments> parsed = parseJobArguments(args, command);
    if (parsed.failed())
        return u"error: "_qs + parsed.error();
    QStringList parts{u"files="_qs + parsed->files.join(u'|')};
    if (!parsed->settingsFile.isNull())
        parts.append(u"settings="_qs + parsed->settingsFile);
    for (const auto &[option, value] : parsed->sets)
        parts.append(u"set "_qs + optionName(option) + u'=' + value);
    if (parsed->answerAll)
        parts.append(*parsed->answerAll == Answer::Yes ? u"yes"_qs : u"no"_qs);
    if (parsed->dryRun)
        parts.append(u"dry-run"_qs);
    if (parsed->format == ReportFormat::Json)
        parts.append(u"json"_qs);
    if (parsed->format == ReportFormat::Sarif)
        parts.append(u"sarif"_qs);
    if (parsed->failOn)
        parts.append(u"fail-on="_qs + parsed->failOn->join(u','));
    if (!parsed->excludes.isEmpty())
        parts.append(u"exclude="_qs + parsed->excludes.join(u'|'));
    if (parsed->quiet)
        parts.append(u"quiet"_qs);
    return parts.join(u", ");
}

} // namespace

class TestCliArguments : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void eachFlagForEachCommand_data();
    void eachFlagForEachCommand();
    void usageListsTheTable_data();
    void usageListsTheTable();
    void exclude_data();
    void exclude();
};

void TestCliArguments::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("forCheck"); // else for analyze
    QTest::addColumn<QString>("parsed");

    const auto row = [](const char *name, const QStringList &args, const QString &parsed, bool forCheck = false) {
        QTest::newRow(name) << args << forCheck << parsed;
    };
    row("files only", {u"a.html"_qs, u"b.html"_qs}, u"files=a.html|b.html"_qs);
    row("options before the files", {u"--set"_qs, u"ChkDQwh=0"_qs, u"--yes"_qs, u"a.html"_qs},
        u"files=a.html, set ChkDQwh=0, yes"_qs);
    row("options after the files", {u"a.html"_qs, u"--settings"_qs, u"s.ini"_qs, u"b.html"_qs, u"--no"_qs},
        u"files=a.html|b.html, settings=s.ini, no"_qs);
    row("values joined by =", {u"--settings=s.ini"_qs, u"--set=TxtAlt=a=b"_qs, u"a.html"_qs},
        u"files=a.html, settings=s.ini, set TxtAlt=a=b"_qs);
    row("-- ends the options", {u"--yes"_qs, u"--"_qs, u"--no"_qs, u"-x.html"_qs}, u"files=--no|-x.html, yes"_qs);
    row("a lone dash is a file", {u"-"_qs}, u"files=-"_qs);
    row("--set repeats in order", {u"--set"_qs, u"OptAlt=2"_qs, u"p.html"_qs, u"--set"_qs, u"OptAlt=0"_qs},
        u"files=p.html, set OptAlt=2, set OptAlt=0"_qs);
    row("dry run for analyze", {u"--dry-run"_qs, u"p.html"_qs}, u"files=p.html, dry-run"_qs);
    row("--site-root is --set TxtSiteRoot, in its place",
        {u"--set=TxtSiteRoot=a"_qs, u"--site-root"_qs, u"/srv/www"_qs, u"p.html"_qs, u"--site-root=b c"_qs},
        u"files=p.html, set TxtSiteRoot=a, set TxtSiteRoot=/srv/www, set TxtSiteRoot=b c"_qs);
    row("--site-root for check", {u"--site-root=_site"_qs, u"p.html"_qs}, u"files=p.html, set TxtSiteRoot=_site"_qs, true);
    row("json for check", {u"p.html"_qs, u"--format=json"_qs}, u"files=p.html, json"_qs, true);
    row("format as two arguments", {u"--format"_qs, u"text"_qs, u"p.html"_qs}, u"files=p.html"_qs, true);

    row("no files", {u"--yes"_qs}, u"error: ファイルが指定されていません。"_qs);
    row("only options after --", {u"--"_qs}, u"error: ファイルが指定されていません。"_qs);
    row("value missing at the end", {u"p.html"_qs, u"--settings"_qs}, u"error: --settings の値がありません。"_qs);
    row("unknown option name", {u"--set"_qs, u"ChkNone=1"_qs, u"p.html"_qs}, u"error: 不明なオプションです: ChkNone=1"_qs);
    row("--set without =", {u"--set"_qs, u"ChkDQwh"_qs, u"p.html"_qs}, u"error: 不明なオプションです: ChkDQwh"_qs);
    row("unknown argument", {u"p.html"_qs, u"--fast"_qs}, u"error: 不明な引数です: --fast"_qs);
    row("short unknown argument", {u"-q"_qs, u"p.html"_qs}, u"error: -q は sorvane-cli analyze では使えません。"_qs);
    row("--dry-run is no check option", {u"--dry-run"_qs, u"p.html"_qs}, u"error: --dry-run は sorvane-cli check では使えません。"_qs, true);
    row("--format is no analyze option", {u"--format=json"_qs, u"p.html"_qs}, u"error: --format は sorvane-cli analyze では使えません。"_qs);
    row("unknown format", {u"--format=xml"_qs, u"p.html"_qs},
        u"error: --format には text, json, sarif, github のどれかを指定してください: xml"_qs, true);
    row("--yes is no check option", {u"--yes"_qs, u"p.html"_qs}, u"error: --yes は sorvane-cli check では使えません。"_qs, true);
    row("--no is no check option", {u"p.html"_qs, u"--no"_qs}, u"error: --no は sorvane-cli check では使えません。"_qs, true);
    row("a flag without a value given one", {u"--dry-run=1"_qs, u"p.html"_qs}, u"error: 不明な引数です: --dry-run=1"_qs);
    row("fail-on kinds", {u"--fail-on=skipped,no-intrinsic-size"_qs, u"p.html"_qs},
        u"files=p.html, fail-on=skipped,no-intrinsic-size"_qs, true);
    row("fail-on nothing", {u"--fail-on="_qs, u"p.html"_qs}, u"files=p.html, fail-on="_qs, true);
    row("fail-on an unknown kind", {u"--fail-on=missing-size,typo"_qs, u"p.html"_qs},
        u"error: --fail-on に不明な種類があります: typo (種類: missing-size, stale-size, missing-image, "
        "unknown-image, no-intrinsic-size, srcset-missing, srcset-width, srcset-ratio, skipped)"_qs, true);
    row("sarif, quiet, excludes", {u"-q"_qs, u"--format=sarif"_qs, u"--exclude=a/*"_qs, u"--exclude"_qs, u"*.htm"_qs, u"."_qs},
        u"files=., sarif, exclude=a/*|*.htm, quiet"_qs, true);
    row("a name that only starts like an option", {u"--settingsfile"_qs, u"p.html"_qs},
        u"error: 不明な引数です: --settingsfile"_qs);
}

void TestCliArguments::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, forCheck);
    QFETCH(QString, parsed);
    QCOMPARE(described(args, forCheck ? CliCommand::Check : CliCommand::Analyze), parsed);
}

namespace {

// A value each flag that takes one accepts.
QStringList flagWithValue(const Flag &flag)
{
    const QString name = QLatin1String(flag.name);
    switch (flag.id) {
    case FlagId::Settings:
        return {name, u"s.ini"_qs};
    case FlagId::Set:
        return {name, u"ChkDQwh=0"_qs};
    case FlagId::SiteRoot:
        return {name, u"www"_qs};
    case FlagId::Jobs:
        return {name, u"2"_qs};
    case FlagId::Format:
        return {name + u"=json"};
    case FlagId::FailOn:
        return {name + u"=skipped"};
    case FlagId::Exclude:
        return {name + u"=*.htm"};
    default:
        return {name};
    }
}

} // namespace

// Every flag of the table with every command: taken where the table says, else refused as not
// accepted there (never as unknown).
void TestCliArguments::eachFlagForEachCommand_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("accepted");
    for (const CommandInfo &info : commandTable()) {
        for (const Flag &flag : flagTable()) {
            if (flag.id == FlagId::EndOfOptions)
                continue;
            const Flag *entry = flagNamed(QString::fromLatin1(flag.name), info.command);
            QTest::addRow("%s %s", info.name, flag.name)
                << flagWithValue(flag) + QStringList{u"p.html"_qs} << int(info.command) << accepts(*entry, info.command);
            if (flag.shortName) {
                QTest::addRow("%s -%c", info.name, flag.shortName)
                    << QStringList{u"-"_qs + QLatin1Char(flag.shortName), u"p.html"_qs} << int(info.command)
                    << accepts(*entry, info.command);
            }
        }
    }
    // What the commands took before the table, and check --yes/--no, which it no longer takes.
    const auto row = [](const char *name, CliCommand command, bool accepted) {
        QTest::newRow(name) << QStringList{QString::fromLatin1(name).section(u' ', 1), u"p.html"_qs} << int(command) << accepted;
    };
    row("output --yes", CliCommand::Output, true);
    row("analyze --no", CliCommand::Analyze, true);
    row("analyze --dry-run", CliCommand::Analyze, true);
    row("check --yes", CliCommand::Check, false);
    row("check --no", CliCommand::Check, false);
    row("output --jobs=2", CliCommand::Output, false);
    row("probe --settings=s.ini", CliCommand::Probe, false);
    row("analyze --site-root=x", CliCommand::Analyze, true);
    row("check --site-root=x", CliCommand::Check, true);
    row("output --site-root=x", CliCommand::Output, false);
}

void TestCliArguments::eachFlagForEachCommand()
{
    QFETCH(QStringList, args);
    QFETCH(int, command);
    QFETCH(bool, accepted);
    const CliCommand cmd = CliCommand(command);
    const Result<JobArguments> parsed = parseJobArguments(args, cmd);
    if (accepted) {
        QVERIFY2(!parsed.failed(), qPrintable(parsed.error()));
        QCOMPARE(parsed->files, QStringList{u"p.html"_qs});
    } else {
        QVERIFY(parsed.failed());
        QVERIFY2(parsed.error().endsWith(u" は sorvane-cli "_qs + QLatin1String(commandInfo(cmd).name) + u" では使えません。"),
                 qPrintable(parsed.error()));
    }
}

void TestCliArguments::usageListsTheTable_data()
{
    QTest::addColumn<int>("command");
    for (const CommandInfo &info : commandTable())
        QTest::newRow(info.name) << int(info.command);
}

// The options a command's usage lists are exactly the flags the table gives it, in its order.
void TestCliArguments::usageListsTheTable()
{
    QFETCH(int, command);
    const CliCommand cmd = CliCommand(command);
    for (const Language language : {Language::Japanese, Language::English}) {
        QStringList listed;
        for (const QString &line : commandUsage(cmd, language).split(u'\n')) {
            if (line.startsWith(u"  -"))
                listed.append(line.mid(2).section(u"  "_qs, 0, 0));
        }
        QStringList expected;
        for (const Flag &flag : flagTable()) {
            if (!accepts(flag, cmd))
                continue;
            if (*flag.helpJa)
                expected.append(flagLabel(flag));
            else
                expected.last() += u" | "_qs + flagLabel(flag);
        }
        QCOMPARE(listed, expected);
    }
}

void TestCliArguments::exclude_data()
{
    QTest::addColumn<QStringList>("globs");
    QTest::addColumn<QStringList>("left");
    const QStringList all{u"site/index.html"_qs, u"site/drafts/a.html"_qs, u"site/drafts/deep/b.htm"_qs, u"site/c.htm"_qs};
    QTest::newRow("none") << QStringList() << all;
    QTest::newRow("a folder below any") << QStringList{u"drafts/*"_qs}
                                        << QStringList{u"site/index.html"_qs, u"site/c.htm"_qs};
    QTest::newRow("a name") << QStringList{u"*.htm"_qs} << QStringList{u"site/index.html"_qs, u"site/drafts/a.html"_qs};
    QTest::newRow("a whole path, repeated") << QStringList{u"site/index.html"_qs, u"?/c.htm"_qs}
                                            << QStringList{u"site/drafts/a.html"_qs, u"site/drafts/deep/b.htm"_qs,
                                                           u"site/c.htm"_qs};
    QTest::newRow("a set") << QStringList{u"[ab].htm*"_qs} << QStringList{u"site/index.html"_qs, u"site/c.htm"_qs};
}

void TestCliArguments::exclude()
{
    QFETCH(QStringList, globs);
    QFETCH(QStringList, left);
    QList<PageFolder> folders{{u"site"_qs, {u"c.htm"_qs, u"index.html"_qs}, true},
                              {u"site/drafts"_qs, {u"a.html"_qs}, true},
                              {u"site/drafts/deep"_qs, {u"b.htm"_qs}, true},
                              {u"."_qs, {u"named.htm"_qs}, false}};
    excludePages(folders, globs);
    QStringList pages;
    for (const PageFolder &folder : folders) {
        for (const QString &page : folder.pages)
            pages.append(folder.folder + u'/' + page);
    }
    // A page named one by one stays, whatever the globs.
    QCOMPARE(pages.takeLast(), u"./named.htm"_qs);
    std::sort(pages.begin(), pages.end());
    std::sort(left.begin(), left.end());
    QCOMPARE(pages, left);
}

QTEST_APPLESS_MAIN(TestCliArguments)
#include "TestCliArguments.moc"
