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

namespace {

struct Run {
    int status = -1;
    QByteArray out;
    QString err;
};

Run runCli(const QStringList &args, const QString &folder = {})
{
    QProcess cli;
    if (!folder.isEmpty())
        cli.setWorkingDirectory(folder);
    cli.setStandardInputFile(QProcess::nullDevice());
    cli.start(QStringLiteral(SORVANE_CLI), args);
    if (!cli.waitForFinished(20000)) {
        cli.kill();
        cli.waitForFinished();
        return {};
    }
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1, cli.readAllStandardOutput(),
            QString::fromUtf8(cli.readAllStandardError())};
}

// Every file and folder below `root` with its bytes.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dir>") : fixtures::read(path));
    }
    return files;
}

const QByteArray SjisProse("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x90\xe0\x96\xbe"); // 日本語の説明

} // namespace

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
    void dryRunWritesNothingAndPatchGivesTheRun();
    void dryRunWithNothingToChange();
    void dryRunCountsWhatTheReplacingRunDoes();

private:
    QString site(const QString &name = {}) const { return m_dir->filePath(u"site/"_qs + name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    fixtures::write(site(u"a.gif"_qs), fixtures::gif(32, 16));
    fixtures::write(site(u"sized.html"_qs), "<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">\n");
    fixtures::write(site(u"p.html"_qs), "<p>\r\n<img src=\"a.gif\">\r\n</p>");
    fixtures::write(site(u"sub/q.htm"_qs), "<meta charset=\"Shift_JIS\">\n" + SjisProse + "<img src=\"../a.gif\" width=\"9\" height=\"9\">\n");
    fixtures::write(site(u"SorvaneOut/old.html"_qs), "<img src=\"none.gif\">\n");
    fixtures::write(site(u"wide.svg"_qs), fixtures::svg("viewBox=\"0 0 2 1\""));
    fixtures::write(site(u"zero.svg"_qs), fixtures::svg("width=\"0\" height=\"0\""));
}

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
    row("--version", {u"--version"_qs}, 0, u"sorvane-cli " SORVANE_VERSION "\n"_qs);
    row("no command", {}, 2, {}, u"使い方: sorvane-cli COMMAND"_qs);
    row("unknown command", {u"fix"_qs}, 2, {}, u"不明なコマンドです: fix"_qs);
    row("check without files", {u"check"_qs}, 2, {}, u"使い方は sorvane-cli check --help で表示します。"_qs);
    row("unknown option", {u"check"_qs, u"p.html"_qs, u"--fast"_qs}, 2, {}, u"不明な引数です: --fast"_qs);
    row("help after -- is a file", {u"check"_qs, u"--"_qs, u"--help"_qs}, 1, u"--help:1:1: skipped"_qs);
    row("probe after --", {u"probe"_qs, u"--"_qs, u"a.gif"_qs}, 0, u"GIF\t32\t16\ta.gif"_qs);
    row("probe: no intrinsic size is - for both sides", {u"probe"_qs, u"wide.svg"_qs, u"zero.svg"_qs}, 0,
        u"SVG\t-\t-\twide.svg\nSVG\t0\t0\tzero.svg\n"_qs);
    row("probe --version", {u"probe"_qs, u"--version"_qs}, 0, u"sorvane-cli " SORVANE_VERSION "\n"_qs);
    row("probe: an unknown option is no file", {u"probe"_qs, u"--bogus"_qs, u"a.gif"_qs}, 2, {},
        u"不明な引数です: --bogus"_qs);
    row("probe: a file after -- may look like an option", {u"probe"_qs, u"--"_qs, u"--bogus"_qs}, 0,
        u"EnptyFile\t0\t0\t--bogus"_qs);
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
    QVERIFY2(outStart.isEmpty() == run.out.isEmpty(), run.out.constData());
    QVERIFY2(run.err.contains(errHas), qPrintable(run.err));
}

void TestCliCommands::versionNamesTheSettingsFile()
{
    // The build's folder can be written, so the window keeps its file there.
    const Run run = runCli({u"--version"_qs});
    QCOMPARE(run.status, 0);
    const QString folder = QFileInfo(QStringLiteral(SORVANE_CLI)).absolutePath();
    QCOMPARE(QString::fromUtf8(run.out), u"sorvane-cli " SORVANE_VERSION "\nsorvane の設定ファイル: "_qs + folder
                                             + u"/Sorvane.ini\n"_qs);
}

void TestCliCommands::checkFindings_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");

    const QString none = u"missing-size 0, stale-size 0, missing-image 0, unknown-image 0, no-intrinsic-size 0, skipped 0"_qs;
    QTest::newRow("nothing to find") << QStringList{u"sized.html"_qs} << 0
                                     << u"1 ページ、1 個の IMG タグを調べました: "_qs + none + u'\n';
    QTest::newRow("a folder: its pages below it, the output folder left out, in tree order")
        << QStringList{u"."_qs} << 1
        << u"p.html:2:1: missing-size: WIDTH と HEIGHT がありません (画像は 32×16)\n"
           "sub/q.htm:2:27: stale-size: WIDTH=9 HEIGHT=9 は画像の 32×16 と合いません\n"
           "3 ページ、3 個の IMG タグを調べました: missing-size 1, stale-size 1, missing-image 0, unknown-image 0, no-intrinsic-size 0, skipped 0\n"_qs;
    QTest::newRow("a folder named relative to the working folder") << QStringList{u"sub"_qs} << 1
        << u"sub/q.htm:2:27: stale-size: WIDTH=9 HEIGHT=9 は画像の 32×16 と合いません\n"
           "1 ページ、1 個の IMG タグを調べました: missing-size 0, stale-size 1, missing-image 0, unknown-image 0, no-intrinsic-size 0, skipped 0\n"_qs;
    QTest::newRow("on one thread") << QStringList{u"--jobs"_qs, u"1"_qs, u"."_qs} << 1
        << u"p.html:2:1: missing-size: WIDTH と HEIGHT がありません (画像は 32×16)\n"
           "sub/q.htm:2:27: stale-size: WIDTH=9 HEIGHT=9 は画像の 32×16 と合いません\n"
           "3 ページ、3 個の IMG タグを調べました: missing-size 1, stale-size 1, missing-image 0, unknown-image 0, no-intrinsic-size 0, skipped 0\n"_qs;
    QTest::newRow("a file named one by one is a page by the analysis' rule")
        << QStringList{u"sub/Q.HTM"_qs, u"sized.html"_qs} << 1
        << u"sub/Q.HTM:1:1: skipped: 名前に .htm も .html も含まないため、ページとして調べませんでした\n"
           "1 ページ、1 個の IMG タグを調べました: missing-size 0, stale-size 0, missing-image 0, unknown-image 0, no-intrinsic-size 0, skipped 1\n"_qs;
    QTest::newRow("force mode set from the command line") << QStringList{u"--set"_qs, u"ChkSizeForce=1"_qs, u"sized.html"_qs}
                                                         << 0 << u"1 ページ、1 個の IMG タグを調べました: "_qs + none + u'\n';
}

void TestCliCommands::checkFindings()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    const QMap<QString, QByteArray> before = snapshot(site());
    const Run run = runCli(QStringList{u"check"_qs} + args, site());
    QCOMPARE(run.status, status);
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(snapshot(site()), before);
}

void TestCliCommands::checkAsJson()
{
    const Run run = runCli({u"check"_qs, u"--format=json"_qs, u"sub/q.htm"_qs, u"p.html"_qs}, site());
    QCOMPARE(run.status, 1);
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray findings = doc.value(u"findings"_qs).toArray();
    QCOMPARE(findings.size(), 2);
    const QJsonObject stale = findings.at(0).toObject();
    QCOMPARE(stale.value(u"path"_qs).toString(), u"sub/q.htm"_qs);
    QCOMPARE(stale.value(u"line"_qs).toInt(), 2);
    QCOMPARE(stale.value(u"column"_qs).toInt(), 27);
    QCOMPARE(stale.value(u"kind"_qs).toString(), u"stale-size"_qs);
    QCOMPARE(stale.value(u"tag"_qs).toString(), u"<img src=\"../a.gif\" width=\"9\" height=\"9\">"_qs);
    QCOMPARE(stale.value(u"image"_qs).toString(), u"a.gif"_qs);
    QCOMPARE(stale.value(u"imageSize"_qs).toObject(), (QJsonObject{{u"width"_qs, 32}, {u"height"_qs, 16}}));
    QCOMPARE(stale.value(u"tagSize"_qs).toObject(), (QJsonObject{{u"width"_qs, u"9"_qs}, {u"height"_qs, u"9"_qs}}));
    const QJsonObject missing = findings.at(1).toObject();
    QCOMPARE(missing.value(u"kind"_qs).toString(), u"missing-size"_qs);
    QVERIFY(missing.value(u"tagSize"_qs).toObject().value(u"width"_qs).isNull());
    const QJsonObject summary = doc.value(u"summary"_qs).toObject();
    QCOMPARE(summary.value(u"pages"_qs).toInt(), 2);
    QCOMPARE(summary.value(u"stale-size"_qs).toInt(), 1);
    QCOMPARE(summary.value(u"skipped"_qs).toInt(), 0);
}

// The diff is in UTF-8 whatever the page's encoding: applied to the pages read as UTF-8, it
// gives the pages the real run writes, read the same way.
void TestCliCommands::dryRunWritesNothingAndPatchGivesTheRun()
{
    fixtures::write(site(u"unended.html"_qs), "<p>nothing to rewrite</p>");
    const auto cleanUp = qScopeGuard([&] { QFile::remove(site(u"unended.html"_qs)); });
    const QStringList pages{u"p.html"_qs, u"sub/q.htm"_qs, u"sized.html"_qs, u"unended.html"_qs};
    const QMap<QString, QByteArray> before = snapshot(site());
    const Run dry = runCli(QStringList{u"analyze"_qs, u"--dry-run"_qs} + pages, site());
    QCOMPARE(dry.status, 1);
    QCOMPARE(snapshot(site()), before);
    QVERIFY(dry.out.startsWith("--- a/p.html\n+++ b/p.html\n@@ "));
    QVERIFY(dry.out.contains("--- a/sub/q.htm\n+++ b/sub/q.htm\n"));
    QVERIFY(!dry.out.contains("sized.html"));
    // The line break the run adds to a page without one is a change too.
    QVERIFY(dry.out.contains("--- a/unended.html\n+++ b/unended.html\n@@ -1 +1 @@\n-<p>nothing to rewrite</p>\n"
                             "\\ No newline at end of file\n+<p>nothing to rewrite</p>\r\n"));
    QVERIFY2(dry.err.trimmed().endsWith(u"変わるページ: 3 件、変わらないページ: 1 件、失敗したページ: 0 件 (何も書き込んでいません)"_qs),
             qPrintable(dry.err));

    const QString patched = m_dir->filePath(u"patched"_qs);
    QStringDecoder sjis("Shift_JIS");
    for (const QString &page : pages) {
        const QByteArray bytes = fixtures::read(site(page));
        fixtures::write(patched + u'/' + page, page.endsWith(u".htm") ? QString(sjis.decode(bytes)).toUtf8() : bytes);
    }
    QProcess patch;
    patch.setWorkingDirectory(patched);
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
    const QStringList args{u"--set"_qs, u"ChkAnlyzeOutDir=1"_qs, u"replaced.html"_qs, u"sized.html"_qs, u"unended.html"_qs};
    const Run dry = runCli(QStringList{u"analyze"_qs, u"--dry-run"_qs} + args, site());
    QVERIFY(!dry.out.contains("unended.html"));
    QVERIFY2(dry.err.trimmed().endsWith(u"変わるページ: 1 件、変わらないページ: 2 件、失敗したページ: 0 件 (何も書き込んでいません)"_qs),
             qPrintable(dry.err));
    const Run real = runCli(QStringList{u"analyze"_qs} + args, site());
    QVERIFY2(real.err.trimmed().endsWith(u"書き込んだページ: 1 件、変更のなかったページ: 2 件、失敗したページ: 0 件"_qs),
             qPrintable(real.err));
    QCOMPARE(fixtures::read(site(u"unended.html"_qs)), QByteArray("<p>nothing to rewrite</p>"));
}

void TestCliCommands::dryRunWithNothingToChange()
{
    const Run run = runCli({u"analyze"_qs, u"--dry-run"_qs, u"sized.html"_qs}, site());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!QFileInfo::exists(site(u"SorvaneOut/sized.html"_qs)));
}

QTEST_GUILESS_MAIN(TestCliCommands)
#include "TestCliCommands.moc"
