#include "CliOptions.h"

#include <QtTest>

using namespace sorvane;
using namespace sorvane::cli;

namespace {

// The parse as one line: files, then each option that was given, or the error.
QString described(const QStringList &args, JobExtras extras)
{
    const Result<JobArguments> parsed = parseJobArguments(args, extras);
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
    if (parsed->json)
        parts.append(u"json"_qs);
    return parts.join(u", ");
}

} // namespace

class TestCliArguments : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestCliArguments::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("forCheck"); // --format and --dry-run belong to one command each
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
    row("json for check", {u"p.html"_qs, u"--format=json"_qs}, u"files=p.html, json"_qs, true);
    row("format as two arguments", {u"--format"_qs, u"text"_qs, u"p.html"_qs}, u"files=p.html"_qs, true);

    row("no files", {u"--yes"_qs}, u"error: ファイルが指定されていません。"_qs);
    row("only options after --", {u"--"_qs}, u"error: ファイルが指定されていません。"_qs);
    row("value missing at the end", {u"p.html"_qs, u"--settings"_qs}, u"error: --settings の値がありません。"_qs);
    row("unknown option name", {u"--set"_qs, u"ChkNone=1"_qs, u"p.html"_qs}, u"error: 不明なオプションです: ChkNone=1"_qs);
    row("--set without =", {u"--set"_qs, u"ChkDQwh"_qs, u"p.html"_qs}, u"error: 不明なオプションです: ChkDQwh"_qs);
    row("unknown argument", {u"p.html"_qs, u"--fast"_qs}, u"error: 不明な引数です: --fast"_qs);
    row("short unknown argument", {u"-q"_qs, u"p.html"_qs}, u"error: 不明な引数です: -q"_qs);
    row("--dry-run is no check option", {u"--dry-run"_qs, u"p.html"_qs}, u"error: 不明な引数です: --dry-run"_qs, true);
    row("--format is no analyze option", {u"--format=json"_qs, u"p.html"_qs}, u"error: 不明な引数です: --format=json"_qs);
    row("unknown format", {u"--format=xml"_qs, u"p.html"_qs},
        u"error: --format には text か json を指定してください: xml"_qs, true);
    row("a name that only starts like an option", {u"--settingsfile"_qs, u"p.html"_qs},
        u"error: 不明な引数です: --settingsfile"_qs);
}

void TestCliArguments::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, forCheck);
    QFETCH(QString, parsed);
    const JobExtras extras = forCheck ? JobExtras{.format = true} : JobExtras{.dryRun = true};
    QCOMPARE(described(args, extras), parsed);
}

QTEST_APPLESS_MAIN(TestCliArguments)
#include "TestCliArguments.moc"
