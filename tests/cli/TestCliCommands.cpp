// sorvane-cli as a script meets it: usage and version, the check's findings and status, and the
// dry run's diff against what the real run writes.
#include "common/FormatFixtures.h"
#include "common/ImageFixtures.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What one run of the program left behind. The status of -1 stands until a run ends normally, so a
// timeout or a crash can't be taken for one of the codes 0, 1 and 2 that the tests expect.
struct Run {
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs the program to its end and returns its status with both streams kept apart. A null `input`
// means that standard input is the null device, while an empty but non-null one, such as
// QByteArray(""), gives a pipe that is closed at once. An empty `folder` leaves the program in the
// test's own working folder.
Run runCli(const QStringList &args, const QString &folder = {}, const QByteArray &input = {})
{
    QProcess cli;
    if (!folder.isEmpty())
        cli.setWorkingDirectory(folder);
    // The redirection has to be set before start(). It also keeps a command that reads standard
    // input from waiting on a pipe nobody closes.
    if (input.isNull())
        cli.setStandardInputFile(QProcess::nullDevice());
    cli.start(QStringLiteral(SORVANE_CLI), args);
    if (!input.isNull()) {
        cli.waitForStarted();
        cli.write(input);
        // Without this the program would never see the end of its input, and the run would last
        // until the timeout below.
        cli.closeWriteChannel();
    }
    // Also false when the program could not be started, so that case returns the default Run with
    // -1 too. The second wait lets the killed process go before the QProcess is destroyed.
    if (!cli.waitForFinished(20000)) {
        cli.kill();
        cli.waitForFinished();
        return {};
    }
    // After a crash exitCode() means nothing, hence the check of exitStatus() first.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1, cli.readAllStandardOutput(),
            QString::fromUtf8(cli.readAllStandardError())};
}

// Every file and folder below `root` with its bytes.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keys are paths relative to `root`, and the map is sorted, so two snapshots compare equal
    // whatever order the folder was read in.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder has no bytes to read, but it still gets an entry, so a run that creates just an
        // empty folder changes the snapshot as well.
        files.insert(QDir(root).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dir>") : fixtures::read(path));
    }
    return files;
}

// Six characters in twelve bytes. Placed before a tag, they tell a column counted in characters
// from one counted in bytes.
const QByteArray SjisProse("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x90\xe0\x96\xbe"); // 日本語の説明

} // namespace

// Drives the built executable as a separate process, so what is tested is exit status, streams and
// files on disk. Qt Test calls init() before each test function and before each row of its data,
// so a test may change the pages without the next one noticing. A slot ending in _data fills the
// rows that the slot of the same name fetches.
class TestCliCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void usage_data();
    void usage();
    void versionNamesTheSettingsFile();
    void checkFindings_data();
    void checkFindings();
    void checkAsJson();
    void checkNamesNotUtf8();
    void failOn_data();
    void failOn();
    void checkFromStandardInput();
    void quietLeavesTheFindings();
    void githubAnnotations();
    void probeFromStandardInput();
    void probeHandsOverMidway_data();
    void probeHandsOverMidway();
    void frontLoadsOnlyItsOwnModule();
    void dryRunWritesNothingAndPatchGivesTheRun();
    void dryRunWithNothingToChange();
    void dryRunCountsWhatTheReplacingRunDoes();

private:
    // With no name this is the folder itself, which most runs use as their working folder. A name
    // starting with ../ leads out of it, to files that a check of "." must not meet.
    QString site(const QString &name = {}) const { return m_dir->filePath(u"site/"_qs + name); }

    // Replaced by init(); destroying the old QTemporaryDir removes its files from the disk.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Builds the pages that the expected texts below count on, down to line and column. Adding a page
// under site/ changes the totals of the "." rows in checkFindings_data(), which is why the pages
// for single kinds of finding are put in ../kinds.
void TestCliCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    fixtures::write(site(u"a.gif"_qs), fixtures::gif(32, 16));
    // Already has the right size and the other attributes, so it serves as the page with no
    // finding and no change: the check passes it and the dry run shows no diff for it.
    fixtures::write(site(u"sized.html"_qs), "<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">\n");
    fixtures::write(site(u"p.html"_qs), "<p>\r\n<img src=\"a.gif\">\r\n</p>");
    // The finding is expected at 2:27, which is where WIDTH begins: six characters of prose, then
    // 20 for `<img src="../a.gif" ` with its space. Counted in Shift_JIS bytes it would be 33.
    fixtures::write(site(u"sub/q.htm"_qs), "<meta charset=\"Shift_JIS\">\n" + SjisProse + "<img src=\"../a.gif\" width=\"9\" height=\"9\">\n");
    // Lies in the output folder and names an image that doesn't exist, so a check that went in
    // there would show a missing-image and a fourth page.
    fixtures::write(site(u"SorvaneOut/old.html"_qs), "<img src=\"none.gif\">\n");
    fixtures::write(site(u"empty.gif"_qs), QByteArray(""));
    fixtures::write(site(u"../kinds/bad.gif"_qs), QByteArray("not an image"));
    fixtures::write(site(u"../kinds/https.html"_qs), "<img src=\"https://example.org/a.gif\">\n");
    fixtures::write(site(u"../kinds/gone.html"_qs), "<img src=\"gone.gif\">\n");
    fixtures::write(site(u"../kinds/unknown.html"_qs), "<img src=\"bad.gif\" width=\"1\" height=\"1\">\n");
    fixtures::write(site(u"wide.svg"_qs), fixtures::svg("viewBox=\"0 0 2 1\""));
    // A size of 0 is still a size: the probe prints 0 for this one, but - for wide.svg, which has
    // a viewBox and no width or height.
    fixtures::write(site(u"zero.svg"_qs), fixtures::svg("width=\"0\" height=\"0\""));
}

// Each row is a command line run in site(). Status 2 is a command line that is refused or a check
// input that can't be read, while a probe that misses a file ends with 1. An empty `outStart`
// demands that stdout is empty; an empty `errHas` leaves stderr unchecked.
void TestCliCommands::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outStart"); // what stdout begins with
    QTest::addColumn<QString>("errHas");   // what stderr holds

    const auto row = [](const char *name, const QStringList &args, int status, const QString &out, const QString &err = {}) {
        QTest::newRow(name) << args << status << out << err;
    };
    row("--help", {u"--help"_qs}, 0, u"使い方: sorvane-cli COMMAND"_qs);
    row("-h", {u"-h"_qs}, 0, u"使い方: sorvane-cli COMMAND"_qs);
    row("check --help", {u"check"_qs, u"--help"_qs}, 0, u"使い方: sorvane-cli check"_qs);
    row("help after the files", {u"analyze"_qs, u"p.html"_qs, u"-h"_qs}, 0, u"使い方: sorvane-cli analyze"_qs);
    row("output --help", {u"output"_qs, u"--help"_qs}, 0, u"使い方: sorvane-cli output"_qs);
    row("probe --help", {u"probe"_qs, u"--help"_qs}, 0, u"使い方: sorvane-cli probe"_qs);
    // The adjacent literals are joined before the _qs suffix applies, so SORVANE_VERSION has to be
    // a plain string literal.
    row("--version", {u"--version"_qs}, 0, u"sorvane-cli " SORVANE_VERSION "\n"_qs);
    row("no command", {}, 2, {}, u"使い方: sorvane-cli COMMAND"_qs);
    row("unknown command", {u"fix"_qs}, 2, {}, u"不明なコマンドです: fix"_qs);
    row("check without files", {u"check"_qs}, 2, {}, u"使い方は sorvane-cli check --help で表示します。"_qs);
    row("unknown option", {u"check"_qs, u"p.html"_qs, u"--fast"_qs}, 2, {}, u"不明な引数です: --fast"_qs);
    // A file that is not there is an input that cannot be read.
    row("help after -- is a file", {u"check"_qs, u"--"_qs, u"--help"_qs}, 2, u"--help:1:1: skipped"_qs);
    // Answered differently from --fast above: the option is known to the program but not accepted
    // by this command.
    row("check --yes is not accepted", {u"check"_qs, u"--yes"_qs, u"p.html"_qs}, 2, {},
        u"--yes は sorvane-cli check では使えません。"_qs);
    row("probe after --", {u"probe"_qs, u"--"_qs, u"a.gif"_qs}, 0, u"GIF\t32\t16\ta.gif"_qs);
    row("probe: no intrinsic size is - for both sides", {u"probe"_qs, u"wide.svg"_qs, u"zero.svg"_qs}, 0,
        u"SVG\t-\t-\twide.svg\nSVG\t0\t0\tzero.svg\n"_qs);
    row("probe --version", {u"probe"_qs, u"--version"_qs}, 0, u"sorvane-cli " SORVANE_VERSION "\n"_qs);
    row("probe: an unknown option is no file", {u"probe"_qs, u"--bogus"_qs, u"a.gif"_qs}, 2, {},
        u"不明な引数です: --bogus"_qs);
    row("probe: a file after -- may look like an option", {u"probe"_qs, u"--"_qs, u"--bogus"_qs}, 1, {},
        u"ファイルがありません: --bogus"_qs);
    // The missing file doesn't stop the probe: the line for empty.gif still follows, and the
    // status tells of the failure at the end.
    row("probe: a missing file among others", {u"probe"_qs, u"a.gif"_qs, u"none.gif"_qs, u"empty.gif"_qs}, 1,
        u"GIF\t32\t16\ta.gif\nEnptyFile\t0\t0\tempty.gif\n"_qs, u"ファイルがありません: none.gif"_qs);
    row("probe without files", {u"probe"_qs}, 2, {}, u"ファイルが指定されていません。"_qs);
    row("man page", {u"--man"_qs, u"sorvane-cli"_qs}, 0, u".TH SORVANE\\-CLI 1"_qs);
}

void TestCliCommands::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, outStart);
    QFETCH(QString, errHas);
    const Run run = runCli(args, site());
    QCOMPARE(run.status, status);
    QVERIFY2(QString::fromUtf8(run.out).startsWith(outStart), run.out.constData());
    // Needed because startsWith() with an empty string is always true; without it a refused
    // command could print to stdout unnoticed.
    QVERIFY2(outStart.isEmpty() == run.out.isEmpty(), run.out.constData());
    QVERIFY2(run.err.contains(errHas), qPrintable(run.err));
}

// Compares the whole output, where the --version rows of usage() look just at its first line.
void TestCliCommands::versionNamesTheSettingsFile()
{
    // The build's folder can be written, so the window keeps its file there.
    const Run run = runCli({u"--version"_qs});
    QCOMPARE(run.status, 0);
    const QString folder = QFileInfo(QStringLiteral(SORVANE_CLI)).absolutePath();
    QCOMPARE(QString::fromUtf8(run.out), u"sorvane-cli " SORVANE_VERSION "\nsorvane の設定ファイル: "_qs + folder
                                             + u"/Sorvane.ini\n"_qs);
}

// The rows give stdout in full, findings and summary line, so a new kind in the summary has to be
// added to each of these texts.
void TestCliCommands::checkFindings_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");

    const QString none = u"missing-size 0, stale-size 0, missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0"_qs;
    QTest::newRow("nothing to find") << QStringList{u"sized.html"_qs} << 0
                                     << u"1 ページ、1 個の IMG タグを調べました: "_qs + none + u'\n';
    QTest::newRow("a folder: its pages below it, the output folder left out, in tree order")
        << QStringList{u"."_qs} << 1
        << u"p.html:2:1: missing-size: WIDTH と HEIGHT がありません (画像は 32×16)\n"
           "sub/q.htm:2:27: stale-size: WIDTH=9 HEIGHT=9 は画像の 32×16 と合いません\n"
           "3 ページ、3 個の IMG タグを調べました: missing-size 1, stale-size 1, missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0\n"_qs;
    QTest::newRow("a folder named relative to the working folder") << QStringList{u"sub"_qs} << 1
        << u"sub/q.htm:2:27: stale-size: WIDTH=9 HEIGHT=9 は画像の 32×16 と合いません\n"
           "1 ページ、1 個の IMG タグを調べました: missing-size 0, stale-size 1, missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0\n"_qs;
    // Expects the same text as the row before last, so the order of the findings may not depend on
    // the number of threads.
    QTest::newRow("on one thread") << QStringList{u"--jobs"_qs, u"1"_qs, u"."_qs} << 1
        << u"p.html:2:1: missing-size: WIDTH と HEIGHT がありません (画像は 32×16)\n"
           "sub/q.htm:2:27: stale-size: WIDTH=9 HEIGHT=9 は画像の 32×16 と合いません\n"
           "3 ページ、3 個の IMG タグを調べました: missing-size 1, stale-size 1, missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0\n"_qs;
    // The match on the name is case sensitive: .HTM is not .htm. The file counts as skipped and
    // not as a page, so the total is 1 page, and the status is 2 because an input named on the
    // command line was not checked.
    QTest::newRow("a file named one by one is a page by the analysis' rule")
        << QStringList{u"sub/Q.HTM"_qs, u"sized.html"_qs} << 2
        << u"sub/Q.HTM:1:1: skipped: 名前に .htm も .html も含まないため、ページとして調べませんでした\n"
           "1 ページ、1 個の IMG タグを調べました: missing-size 0, stale-size 0, missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 1\n"_qs;
    // The size in sized.html is right, and forcing sizes must not turn it into a finding.
    QTest::newRow("force mode set from the command line") << QStringList{u"--set"_qs, u"ChkSizeForce=1"_qs, u"sized.html"_qs}
                                                         << 0 << u"1 ページ、1 個の IMG タグを調べました: "_qs + none + u'\n';
}

void TestCliCommands::checkFindings()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    // Taken before and after the run, the snapshots show that a check writes nothing, not even an
    // output folder.
    const QMap<QString, QByteArray> before = snapshot(site());
    const Run run = runCli(QStringList{u"check"_qs} + args, site());
    QCOMPARE(run.status, status);
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(snapshot(site()), before);
}

// Reads the report back and looks at two findings, one with a size that is wrong and one with
// none. The files are given as sub/q.htm and then p.html, so the findings are expected in the
// order of the arguments and not sorted by name.
void TestCliCommands::checkAsJson()
{
    const Run run = runCli({u"check"_qs, u"--format=json"_qs, u"sub/q.htm"_qs, u"p.html"_qs}, site());
    QCOMPARE(run.status, 1);
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Written as its findings come, the report is what the whole document gives, byte for byte.
    QCOMPARE(run.out, QJsonDocument(doc).toJson(QJsonDocument::Indented));
    for (const QString &page : {u"../kinds/https.html"_qs, u"sub"_qs}) {
        const Run other = runCli({u"check"_qs, u"--format=json"_qs, page}, site());
        QCOMPARE(other.out, QJsonDocument::fromJson(other.out).toJson(QJsonDocument::Indented));
    }
    const QJsonArray findings = doc.value(u"findings"_qs).toArray();
    QCOMPARE(findings.size(), 2);
    const QJsonObject stale = findings.at(0).toObject();
    QCOMPARE(stale.value(u"path"_qs).toString(), u"sub/q.htm"_qs);
    QCOMPARE(stale.value(u"line"_qs).toInt(), 2);
    QCOMPARE(stale.value(u"column"_qs).toInt(), 27);
    QCOMPARE(stale.value(u"kind"_qs).toString(), u"stale-size"_qs);
    QCOMPARE(stale.value(u"tag"_qs).toString(), u"<img src=\"../a.gif\" width=\"9\" height=\"9\">"_qs);
    // The image is named relative to the working folder, not as the tag in sub/ has it, which is
    // ../a.gif.
    QCOMPARE(stale.value(u"image"_qs).toString(), u"a.gif"_qs);
    // The image's size is in numbers, whereas tagSize below holds strings, the attribute values as
    // the page has them. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(stale.value(u"imageSize"_qs).toObject(), (QJsonObject{{u"width"_qs, 32}, {u"height"_qs, 16}}));
    QCOMPARE(stale.value(u"tagSize"_qs).toObject(), (QJsonObject{{u"width"_qs, u"9"_qs}, {u"height"_qs, u"9"_qs}}));
    const QJsonObject missing = findings.at(1).toObject();
    QCOMPARE(missing.value(u"kind"_qs).toString(), u"missing-size"_qs);
    // isNull() is false for a key that isn't there, so the report must hold the width as an
    // explicit null.
    QVERIFY(missing.value(u"tagSize"_qs).toObject().value(u"width"_qs).isNull());
    const QJsonObject summary = doc.value(u"summary"_qs).toObject();
    QCOMPARE(summary.value(u"pages"_qs).toInt(), 2);
    QCOMPARE(summary.value(u"stale-size"_qs).toInt(), 1);
    QCOMPARE(summary.value(u"skipped"_qs).toInt(), 0);
    QCOMPARE(doc.value(u"version"_qs).toInt(), 1);
    QCOMPARE(stale.value(u"rule"_qs).toString(), u"stale-size"_qs);
    QCOMPARE(stale.value(u"severity"_qs).toString(), u"error"_qs);
    // An https image is reported as a note and leaves the status at 0, so a script can't take a
    // non-empty findings list for a failure.
    const Run passed = runCli({u"check"_qs, u"--format=json"_qs, u"../kinds/https.html"_qs}, site());
    QCOMPARE(passed.status, 0);
    QCOMPARE(QJsonDocument::fromJson(passed.out).object().value(u"findings"_qs).toArray().at(0).toObject().value(u"severity"_qs),
             u"note"_qs);
}

// Each kind against --fail-on: the default fails on all but skipped (and no-intrinsic-size).
void TestCliCommands::failOn_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("failOn"); // null: not given
    QTest::addColumn<int>("status");
    const auto row = [](const char *name, const char *page, const char *failOn, int status) {
        // A null pointer becomes a null QString and "" an empty one that is not null. failOn()
        // relies on that difference to tell "option not given" from "option given with an empty
        // list".
        QTest::newRow(name) << QString::fromLatin1(page) << (failOn ? QString::fromLatin1(failOn) : QString()) << status;
    };
    row("missing-size, default", "p.html", nullptr, 1);
    row("stale-size, default", "sub/q.htm", nullptr, 1);
    row("missing-image, default", "../kinds/gone.html", nullptr, 1);
    row("unknown-image, default", "../kinds/unknown.html", nullptr, 1);
    row("skipped, default: reported, not failing", "../kinds/https.html", nullptr, 0);
    row("skipped, asked for", "../kinds/https.html", "skipped", 1);
    // The list replaces the default instead of adding to it, so a kind that would fail by default
    // passes when it isn't named.
    row("missing-size, not asked for", "p.html", "stale-size,missing-image", 0);
    row("stale-size, among others", "sub/q.htm", "missing-image,stale-size", 1);
    row("nothing fails", "../kinds/gone.html", "", 0);
    row("nothing found", "sized.html", "skipped", 0);
    row("an input that cannot be read", "nosuch.html", nullptr, 2);
    // An unreadable input gives 2 even when no kind is set to fail; the option decides just
    // between 0 and 1.
    row("an input that cannot be read, nothing failing", "nosuch.html", "", 2);
}

void TestCliCommands::failOn()
{
    QFETCH(QString, page);
    QFETCH(QString, failOn);
    QFETCH(int, status);
    QStringList args{u"check"_qs, page};
    if (!failOn.isNull())
        args.append(u"--fail-on="_qs + failOn);
    const Run run = runCli(args, site());
    QCOMPARE(run.status, status);
}

// A page from standard input is named - in its findings, and its relative image names are looked
// up from the working folder, which is how a.gif is found here.
void TestCliCommands::checkFromStandardInput()
{
    const Run run = runCli({u"check"_qs, u"-"_qs, u"sized.html"_qs}, site(), "<p>\n<img src=\"a.gif\">\n");
    QCOMPARE(run.status, 1);
    QCOMPARE(QString::fromUtf8(run.out),
             u"-:2:1: missing-size: WIDTH と HEIGHT がありません (画像は 32×16)\n"
             "2 ページ、2 個の IMG タグを調べました: missing-size 1, stale-size 0, missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0\n"_qs);
    // QByteArray("") is not null, so runCli() gives the program a pipe that ends at once: a page
    // of no bytes, which is no error.
    const Run empty = runCli({u"check"_qs, u"-"_qs}, site(), QByteArray(""));
    QCOMPARE(empty.status, 0);
}

// Runs one folder up, with the output folder also named as an argument of its own. With -q both
// the summary and the notice about that folder are gone, while the findings and the status stay.
void TestCliCommands::quietLeavesTheFindings()
{
    fixtures::write(site(u"../kinds/SorvaneOut/x.html"_qs), "<img src=\"none.gif\">\n");
    const Run run = runCli({u"check"_qs, u"-q"_qs, u"kinds"_qs, u"kinds/SorvaneOut"_qs}, m_dir->path());
    QCOMPARE(run.status, 1);
    const QString out = QString::fromUtf8(run.out);
    QVERIFY2(!out.contains(u"ページ、"_qs), run.out.constData());
    // Column 11 is the start of the image's name, after the ten characters of `<img src="`.
    QVERIFY(out.startsWith(u"kinds/gone.html:1:11: missing-image"_qs));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err)); // the output folder passed over is not said
    const Run loud = runCli({u"check"_qs, u"kinds"_qs, u"kinds/SorvaneOut"_qs}, m_dir->path());
    QVERIFY(loud.err.contains(u"SorvaneOut"_qs));
}

void TestCliCommands::githubAnnotations()
{
    const Run run = runCli({u"check"_qs, u"--format=github"_qs, u"-q"_qs, u"p.html"_qs, u"../kinds/https.html"_qs}, site());
    QCOMPARE(run.status, 1);
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    // Two annotations and the empty string after the last line break; -q keeps the summary from
    // adding a fourth.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), u"::warning file=p.html,line=2,col=1,title=missing-size::missing-size: WIDTH と HEIGHT がありません (画像は 32×16)"_qs);
    // Only what fails is a warning.
    QVERIFY2(lines.at(1).startsWith(u"::notice file=../kinds/https.html,line=1,col=11,title=skipped::skipped: "_qs), qPrintable(lines.at(1)));
}

void TestCliCommands::probeFromStandardInput()
{
    const Run run = runCli({u"probe"_qs, u"-"_qs}, site(), fixtures::gif(7, 5));
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("GIF\t7\t5\t-\n"));
}

// A plain probe runs in the front program without Qt, which hands the rest of the files to the
// whole program at the first one it cannot tell: stdout and stderr in one stream show that
// nothing is lost, repeated or reordered at the hand-over.
void TestCliCommands::probeHandsOverMidway_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("merged");

    const QByteArray a = "GIF\t32\t16\ta.gif\n";
    const QByteArray b = "GIF\t7\t5\tb.gif\n";
    // The front can't size an SVG, so the hand-over falls between two GIFs that it could have
    // answered itself.
    QTest::newRow("an SVG among GIFs") << QStringList{u"a.gif"_qs, u"wide.svg"_qs, u"b.gif"_qs} << QByteArray() << 0
                                       << a + "SVG\t-\t-\twide.svg\n" + b;
    QTest::newRow("a missing file in the middle") << QStringList{u"a.gif"_qs, u"none.gif"_qs, u"b.gif"_qs, u"none.gif"_qs}
                                                  << QByteArray() << 1
                                                  << a + "ファイルがありません: none.gif\n" + b + "ファイルがありません: none.gif\n";
    QTest::newRow("a folder is no file") << QStringList{u"a.gif"_qs, u"sub"_qs} << QByteArray() << 1
                                         << a + "ファイルがありません: sub\n";
    QTest::newRow("standard input in the middle") << QStringList{u"a.gif"_qs, u"-"_qs, u"b.gif"_qs} << fixtures::gif(3, 4)
                                                  << 0 << a + "GIF\t3\t4\t-\n" + b;
    // Standard input can be read once, so just the first - stands for it; the second is looked up
    // as a file of that name and not found.
    QTest::newRow("a second - is a file") << QStringList{u"-"_qs, u"-"_qs} << fixtures::gif(3, 4) << 1
                                          << QByteArray("GIF\t3\t4\t-\nファイルがありません: -\n");
    // No line for a.gif is expected, so the arguments have to be looked through before the first
    // result is written.
    QTest::newRow("a flag after the files") << QStringList{u"a.gif"_qs, u"--bogus"_qs} << QByteArray() << 2
                                            << QByteArray("不明な引数です: --bogus\n使い方は sorvane-cli probe --help で表示します。\n");
    // More lines than the front holds before writing, then the SVG.
    const QStringList many(3000, u"a.gif"_qs);
    QTest::newRow("thousands of lines, then an SVG") << many + QStringList{u"wide.svg"_qs, u"b.gif"_qs} << QByteArray() << 0
                                                     << a.repeated(3000) + "SVG\t-\t-\twide.svg\n" + b;
}

// Starts the process itself instead of calling runCli(), which keeps the two streams apart and so
// can't show how their lines fall between each other.
void TestCliCommands::probeHandsOverMidway()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, merged);
    fixtures::write(site(u"b.gif"_qs), fixtures::gif(7, 5));
    QDir(site()).mkpath(u"sub"_qs);
    QProcess cli;
    cli.setWorkingDirectory(site());
    cli.setProcessChannelMode(QProcess::MergedChannels);
    cli.start(QStringLiteral(SORVANE_CLI), QStringList{u"probe"_qs} + files);
    QVERIFY(cli.waitForStarted());
    cli.write(input);
    cli.closeWriteChannel();
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), status);
    QCOMPARE(cli.readAll(), merged);
}

// The front program alone still probes; for anything else it wants the module from its own
// folder, not one the working folder offers.
void TestCliCommands::frontLoadsOnlyItsOwnModule()
{
#ifdef Q_OS_LINUX
    const QString alone = m_dir->filePath(u"alone/sorvane-cli"_qs);
    // QFile::copy() doesn't create folders, so this one has to exist first. It does copy the
    // permissions, which leaves the copy executable.
    QDir(m_dir->path()).mkpath(u"alone"_qs);
    QVERIFY(QFile::copy(QStringLiteral(SORVANE_CLI), alone));
    // A bait: if the module were looked up in the working folder, this file would be tried, and
    // the error would not name the path expected below.
    fixtures::write(site(u"libsorvane-cli.so"_qs), QByteArray("not a module"));
    QProcess cli;
    cli.setWorkingDirectory(site());
    cli.start(alone, {u"probe"_qs, u"a.gif"_qs});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput(), QByteArray("GIF\t32\t16\ta.gif\n"));
    cli.start(alone, {u"--version"_qs});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 2);
    QCOMPARE(cli.readAllStandardOutput(), QByteArray());
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    // Compared with the canonical path because the temporary folder may be reached through a
    // symbolic link.
    QVERIFY2(err.startsWith(u"sorvane-cli: "_qs + QFileInfo(alone).canonicalPath() + u"/libsorvane-cli.so を読み込めません: "_qs),
             qPrintable(err));
#else
    QSKIP("one executable on this system");
#endif
}

// The diff is in UTF-8 whatever the page's encoding: applied to the pages read as UTF-8, it
// gives the pages the real run writes, read the same way.
void TestCliCommands::dryRunWritesNothingAndPatchGivesTheRun()
{
    fixtures::write(site(u"unended.html"_qs), "<p>nothing to rewrite</p>");
    // A failed QVERIFY or QCOMPARE returns from the function at once, so the removal is tied to
    // the scope and not put at the end.
    const auto cleanUp = qScopeGuard([&] { QFile::remove(site(u"unended.html"_qs)); });
    const QStringList pages{u"p.html"_qs, u"sub/q.htm"_qs, u"sized.html"_qs, u"unended.html"_qs};
    const QMap<QString, QByteArray> before = snapshot(site());
    const Run dry = runCli(QStringList{u"analyze"_qs, u"--dry-run"_qs} + pages, site());
    // Like a finding in a check, a pending change gives 1; the real run over the same pages gives
    // 0.
    QCOMPARE(dry.status, 1);
    QCOMPARE(snapshot(site()), before);
    QVERIFY(dry.out.startsWith("--- a/p.html\n+++ b/p.html\n@@ "));
    QVERIFY(dry.out.contains("--- a/sub/q.htm\n+++ b/sub/q.htm\n"));
    QVERIFY(!dry.out.contains("sized.html"));
    // The line break the run adds to a page without one is a change too.
    QVERIFY(dry.out.contains("--- a/unended.html\n+++ b/unended.html\n@@ -1 +1 @@\n-<p>nothing to rewrite</p>\n"
                             "\\ No newline at end of file\n+<p>nothing to rewrite</p>\r\n"));
    // Three pages change: p.html, sub/q.htm and unended.html, the last for its line break alone.
    // sized.html is the one that doesn't.
    QVERIFY2(dry.err.trimmed().endsWith(u"変わるページ: 3 件、変わらないページ: 1 件、失敗したページ: 0 件 (何も書き込んでいません)"_qs),
             qPrintable(dry.err));

    const QString patched = m_dir->filePath(u"patched"_qs);
    QStringDecoder sjis("Shift_JIS");
    for (const QString &page : pages) {
        const QByteArray bytes = fixtures::read(site(page));
        // Of the four names just sub/q.htm ends in .htm, since .html does not, and it is the one
        // page in Shift_JIS. Its copy has to be in UTF-8 or the diff's lines would not match it.
        fixtures::write(patched + u'/' + page, page.endsWith(u".htm") ? QString(sjis.decode(bytes)).toUtf8() : bytes);
    }
    QProcess patch;
    patch.setWorkingDirectory(patched);
    // -p1 takes off the a/ and b/ in front of the names, and --force keeps patch from asking
    // questions that nobody would answer.
    patch.start(u"patch"_qs, {u"-p1"_qs, u"--quiet"_qs, u"--force"_qs});
    QVERIFY(patch.waitForStarted());
    patch.write(dry.out);
    patch.closeWriteChannel();
    QVERIFY(patch.waitForFinished());
    QCOMPARE(patch.exitCode(), 0);

    const Run real = runCli(QStringList{u"analyze"_qs} + pages, site());
    QCOMPARE(real.status, 0);
    for (const QString &page : pages) {
        const QString name = page.section(u'/', -1);
        // The output folder sits beside each page, not at the top: sub/q.htm gives "sub/" and
        // "q.htm", so its result is read from sub/SorvaneOut/q.htm.
        const QString folder = page.contains(u'/') ? page.section(u'/', 0, -2) + u'/' : QString();
        QByteArray written = fixtures::read(site(folder + u"SorvaneOut/" + name));
        if (page.endsWith(u".htm"))
            written = QString(sjis.decode(written)).toUtf8();
        QCOMPARE(fixtures::read(patched + u'/' + page), written);
    }
}

// Replacing, a page with no tag to change is left as it is, so the dry run shows no diff for it,
// and both runs count the same pages.
void TestCliCommands::dryRunCountsWhatTheReplacingRunDoes()
{
    fixtures::write(site(u"unended.html"_qs), "<p>nothing to rewrite</p>");
    fixtures::write(site(u"replaced.html"_qs), "<p>\r\n<img src=\"a.gif\">\r\n</p>");
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(site(u"unended.html"_qs));
        QFile::remove(site(u"replaced.html"_qs));
        QFile::remove(site(u"SorvaneOut/replaced.html"_qs));
    });
    // With this setting the same unended.html that counts as changed in the test above counts as
    // unchanged, so the totals are 1 and 2 for replaced.html against the other two.
    const QStringList args{u"--set"_qs, u"ChkAnlyzeOutDir=1"_qs, u"replaced.html"_qs, u"sized.html"_qs, u"unended.html"_qs};
    const Run dry = runCli(QStringList{u"analyze"_qs, u"--dry-run"_qs} + args, site());
    QVERIFY(!dry.out.contains("unended.html"));
    QVERIFY2(dry.err.trimmed().endsWith(u"変わるページ: 1 件、変わらないページ: 2 件、失敗したページ: 0 件 (何も書き込んでいません)"_qs),
             qPrintable(dry.err));
    // Comes after the dry run because it rewrites replaced.html, the page whose change the dry run
    // has to count.
    const Run real = runCli(QStringList{u"analyze"_qs} + args, site());
    QVERIFY2(real.err.trimmed().endsWith(u"書き込んだページ: 1 件、変更のなかったページ: 2 件、失敗したページ: 0 件"_qs),
             qPrintable(real.err));
    QCOMPARE(fixtures::read(site(u"unended.html"_qs)), QByteArray("<p>nothing to rewrite</p>"));
}

// The counterpart to the status 1 of a dry run with changes: no diff, status 0, and no output file
// for a page that would stay the same.
void TestCliCommands::dryRunWithNothingToChange()
{
    const Run run = runCli({u"analyze"_qs, u"--dry-run"_qs, u"sized.html"_qs}, site());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!QFileInfo::exists(site(u"SorvaneOut/sized.html"_qs)));
}

// A page whose name is not UTF-8 is checked like any other, named with its odd byte escaped in
// the lines and in the JSON; before, it was counted as not checked.
void TestCliCommands::checkNamesNotUtf8()
{
    const QByteArray odd = QFile::encodeName(m_dir->filePath(u"odd"_qs));
    // The byte 0xFF can't go through a QString and back unchanged, so the folder is left to rm,
    // which works on the raw names. The guard is set before the file exists, so it also covers a
    // failure halfway.
    const auto removeOddNames = qScopeGuard([&] { QProcess::execute(u"rm"_qs, {u"-rf"_qs, m_dir->filePath(u"odd"_qs)}); });
    fixtures::write(m_dir->filePath(u"odd/a.gif"_qs), fixtures::gif(32, 16));
    // Opened by its raw bytes, since a QFile would need the name as a QString. The fixture above
    // goes first because open() creates the file but not its folder.
    const int fd = ::open(QByteArray(odd + "/bad\xff.html").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    // The tag is 17 characters and the line break makes 18; a short write would leave another page
    // than the one expected below.
    QCOMPARE(::write(fd, "<img src=\"a.gif\">\n", 18), ssize_t(18));
    ::close(fd);
    const Run lines = runCli({u"check"_qs, u"odd"_qs}, m_dir->path());
    QCOMPARE(lines.status, 1);
    QVERIFY2(lines.out.contains("odd/bad\\xFF.html:1:1: missing-size:"), lines.out.constData());
    QVERIFY2(QByteArray(lines.out + lines.err.toUtf8()).contains("1 ページ"), lines.out.constData());
    const Run json = runCli({u"check"_qs, u"--format=json"_qs, u"odd"_qs}, m_dir->path());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The escape is plain text in the name, a backslash and xFF, so the JSON itself must hold the
    // backslash doubled for the parser to give this back.
    QCOMPARE(document[u"findings"_qs][0][u"path"_qs].toString(), u"odd/bad\\xFF.html"_qs);
}

// A QCoreApplication is enough for QProcess and its waits, so the tests run without a display. The
// class is declared in this source file, which is why the moc output is included below it.
QTEST_GUILESS_MAIN(TestCliCommands)
#include "TestCliCommands.moc"
