#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "analyze/PageDiff.h"
#include "analyze/RewriteImgTags.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

// The page diff applied with patch gives the rewritten page; where the change leaves diff no
// choice of lines, it is what diff -u makes of the page before and after.
class TestPageDiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void appliesWithPatch_data();
    void appliesWithPatch();
    void nothingChangedIsNoDiff();
    void headerPaths_data();
    void headerPaths();

private:
    QTemporaryDir m_dir;
};

void TestPageDiff::initTestCase()
{
    QVERIFY(m_dir.isValid());
    fixtures::write(m_dir.filePath(u"a.gif"_qs), fixtures::gif(32, 16));
}

void TestPageDiff::appliesWithPatch_data()
{
    QTest::addColumn<QString>("page"); // as in the file
    QTest::addColumn<bool>("asDiffMakesIt");
    const QString filler = u"text\n"_qs.repeated(6);
    const QString far = u"text\n"_qs.repeated(7);
    QTest::newRow("one tag, LF") << u"<p>\n<img src=\"a.gif\">\n</p>\n"_qs << true;
    QTest::newRow("CR LF lines keep their CR") << u"<p>\r\n<img src=\"a.gif\">\r\n</p>\r\n"_qs << true;
    QTest::newRow("first and last line") << u"<img src=\"a.gif\">\n<p>\n<img src=\"a.gif\" width=\"1\">\n"_qs << true;
    QTest::newRow("no line break at the end") << u"<p>\n<img src=\"a.gif\">\n</p>"_qs << true;
    // Written, a page without its last line break gets one: the diff shows it as the run writes it.
    QTest::newRow("nothing to change but the last line break") << u"<p>\nx</p>"_qs << true;
    QTest::newRow("a sized tag and no last line break")
        << u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">"_qs << true;
    QTest::newRow("an empty page") << QString() << true;
    QTest::newRow("tag on the last line without a break") << u"<p>\n<img src=\"a.gif\">"_qs << true;
    QTest::newRow("no break at the end, change far from it") << u"<img src=\"a.gif\">\n"_qs + far + u"</p>"_qs << true;
    QTest::newRow("two tags on one line") << u"<p><img src=\"a.gif\"> and <img src=\"a.gif\"></p>\n"_qs << true;
    QTest::newRow("tag over three lines") << u"<p>\n<img\nsrc=\"a.gif\"\nclass=\"x\">\n</p>\n"_qs << false;
    QTest::newRow("tags with six lines between: one hunk")
        << u"<img src=\"a.gif\">\n"_qs + filler + u"<img src=\"a.gif\">\n"_qs + filler << true;
    QTest::newRow("tags with seven lines between: two hunks")
        << far + u"<img src=\"a.gif\">\n"_qs + far + u"<img src=\"a.gif\">\n"_qs + far << true;
    QTest::newRow("a tag that stays between two that change")
        << u"<img src=\"a.gif\">\n<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">\n<img src=\"a.gif\">\n"_qs << false;
}

void TestPageDiff::appliesWithPatch()
{
    QFETCH(QString, page);
    QFETCH(bool, asDiffMakesIt);
    const bool ends = page.endsWith(u'\n');
    const QString ending = page.endsWith(u"\r\n") ? u"\r\n"_qs : ends ? u"\n"_qs : QString();
    const QString before = page.chopped(ending.size());
    const QString lineBreak = ending.isEmpty() ? u"\n"_qs : ending;

    OptionSet options;
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    const QString after = rewrite(before, m_dir.path(), {});

    const QString oldPath = m_dir.filePath(u"old.html"_qs);
    const QString newPath = m_dir.filePath(u"new.html"_qs);
    fixtures::write(oldPath, page.toUtf8());
    fixtures::write(newPath, (after + lineBreak).toUtf8());
    const QByteArray ours = pageDiff(u"p.html"_qs, before, ending, lineBreak, rewrite.splices());

    const QString patched = m_dir.filePath(u"patched.html"_qs);
    fixtures::write(patched, page.toUtf8());
    QProcess patch;
    patch.start(u"patch"_qs, {u"--quiet"_qs, u"--force"_qs, patched});
    QVERIFY(patch.waitForStarted());
    patch.write(ours);
    patch.closeWriteChannel();
    QVERIFY(patch.waitForFinished());
    QCOMPARE(patch.exitCode(), 0);
    QCOMPARE(fixtures::read(patched), (after + lineBreak).toUtf8());

    if (!asDiffMakesIt)
        return;
    QProcess diff;
    diff.start(u"diff"_qs, {u"-u"_qs, u"--label"_qs, u"a/p.html"_qs, u"--label"_qs, u"b/p.html"_qs, oldPath, newPath});
    QVERIFY(diff.waitForFinished());
    QCOMPARE(ours, diff.readAllStandardOutput());
}

void TestPageDiff::nothingChangedIsNoDiff()
{
    OptionSet options;
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    const QString page = u"<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">"_qs;
    QCOMPARE(rewrite(page, m_dir.path(), {}), page);
    QVERIFY(!rewrite.splices().isEmpty());
    QCOMPARE(pageDiff(u"p.html"_qs, page, u"\n"_qs, u"\n"_qs, rewrite.splices()), QByteArray());
}

QTEST_GUILESS_MAIN(TestPageDiff)
void TestPageDiff::headerPaths_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("plain") << QByteArray("a/site/p.html") << QByteArray("a/site/p.html");
    QTest::newRow("blanks and UTF-8 stay") << QByteArray("a/my pages/写真.html") << QByteArray("a/my pages/写真.html");
    QTest::newRow("a line break that would start header lines")
        << QByteArray("a/evil\n+++ b/victim.txt\n@@ -1 +1 @@\n-keep\n+PWNED\n--- a/z/p.html")
        << QByteArray("\"a/evil\\n+++ b/victim.txt\\n@@ -1 +1 @@\\n-keep\\n+PWNED\\n--- a/z/p.html\"");
    QTest::newRow("tab and carriage return") << QByteArray("a/t\tr\r.html") << QByteArray("\"a/t\\tr\\r.html\"");
    QTest::newRow("quote and backslash") << QByteArray("a/q\"b\\.html") << QByteArray("\"a/q\\\"b\\\\.html\"");
    QTest::newRow("other control characters in octal") << QByteArray("a/\x01\x7f.html") << QByteArray("\"a/\\001\\177.html\"");
    QTest::newRow("not UTF-8: every byte past ASCII in octal")
        << QByteArray("a/bad\xff/\xe5\x86\x99.html") << QByteArray("\"a/bad\\377/\\345\\206\\231.html\"");
}

void TestPageDiff::headerPaths()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, header);
    QCOMPARE(diffHeaderPath(path), header);
    QVERIFY(!diffHeaderPath(path).contains('\n'));
}

#include "TestPageDiff.moc"
