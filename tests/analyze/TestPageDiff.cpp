/*
 * Holds page diffs to three measures: patch must turn the old page into the rewritten one, diff -u
 * must print the same bytes where it has no choice, and a reference made from the whole page must
 * match byte for byte. RewriteImgTags goes over the page text and leaves its splices, and pageDiff
 * builds the diff from the text, its last line break and those splices, so the rewrite has to come
 * first. The last test repeats this on the page's bytes and through a dry run of AnalysisRun.
 * Paths in the header lines are checked on their own. The patch and diff programs have to be
 * installed.
 */
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "WholePageDiff.h"
#include "analyze/AnalysisRun.h"
#include "analyze/ImgTagScanner.h"
#include "analyze/PageDiff.h"
#include "analyze/PageEncoding.h"
#include "analyze/RewriteImgTags.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {
// To be read in the encoding that the page's meta tag names. The second byte, \x5c, is also the
// ASCII backslash, so code that goes through such a page byte by byte has to know it for the
// second half of a character.
QByteArray SjisProse() { return QByteArray("\x95\x5c\x8e\xa6\x82\xd0\x82\xe7\x82\xaa\x82\xc8"); }
// Each byte is above \x7f, so unlike in SjisProse() none can be taken for ASCII.
QByteArray EucProse() { return QByteArray("\xc9\xbd\xbc\xa8\xa4\xd2\xa4\xe9\xa4\xac\xa4\xca"); }
} // namespace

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
    void asTheWholePageDiff_data();
    void asTheWholePageDiff();

private:
    // One folder for all tests and rows; each row writes over the page files of the one before.
    QTemporaryDir m_dir;
};

void TestPageDiff::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Tags that get their sizes from the rewrite take them from this image, so 32 and 16 are also
    // the numbers in the finished tags of the rows.
    fixtures::write(m_dir.filePath(u"a.gif"_qs), fixtures::gif(32, 16));
}

void TestPageDiff::appliesWithPatch_data()
{
    QTest::addColumn<QString>("page"); // as in the file
    // False where several diffs are equally right; then only the result of patch is checked.
    QTest::addColumn<bool>("asDiffMakesIt");
    // A hunk carries three unchanged lines on each side of a change. Six lines between two changes
    // are 3 + 3 and join them into one hunk; with seven, one line is left over and there are two.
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
    // Once rewritten, all three lines read the same, so diff may pair the unchanged middle line
    // with any of them, while the splices tell which one it was.
    QTest::newRow("a tag that stays between two that change")
        << u"<img src=\"a.gif\">\n<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">\n<img src=\"a.gif\">\n"_qs << false;
}

void TestPageDiff::appliesWithPatch()
{
    QFETCH(QString, page);
    QFETCH(bool, asDiffMakesIt);
    const bool ends = page.endsWith(u'\n');
    // \r\n is tried first because it also ends with \n. For a page ending in </p>\r\n, ending is
    // \r\n and before loses two characters; without a last break, ending is empty, before is the
    // whole page and lineBreak falls back to \n.
    const QString ending = page.endsWith(u"\r\n") ? u"\r\n"_qs : ends ? u"\n"_qs : QString();
    const QString before = page.chopped(ending.size());
    const QString lineBreak = ending.isEmpty() ? u"\n"_qs : ending;

    OptionSet options;
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    // Has to run before splices() is read: the call returns the new text and leaves the splices
    // that pageDiff works from.
    const QString after = rewrite(before, m_dir.path(), {});

    const QString oldPath = m_dir.filePath(u"old.html"_qs);
    const QString newPath = m_dir.filePath(u"new.html"_qs);
    fixtures::write(oldPath, page.toUtf8());
    // The new page ends with a line break also where the old one had none, so that break is part
    // of the expected diff.
    fixtures::write(newPath, (after + lineBreak).toUtf8());
    const QByteArray ours = pageDiff(u"p.html"_qs, before, ending, lineBreak, rewrite.splices());

    const QString patched = m_dir.filePath(u"patched.html"_qs);
    fixtures::write(patched, page.toUtf8());
    QProcess patch;
    // The file is named outright, so patch does not pick one from the header lines. --force keeps
    // it from asking questions, which nobody would answer here.
    patch.start(u"patch"_qs, {u"--quiet"_qs, u"--force"_qs, patched});
    QVERIFY(patch.waitForStarted());
    patch.write(ours);
    // patch reads its standard input to the end; with the channel left open it would go on waiting
    // and waitForFinished() would time out.
    patch.closeWriteChannel();
    QVERIFY(patch.waitForFinished());
    // patch gives 0 only if it could apply each hunk.
    QCOMPARE(patch.exitCode(), 0);
    QCOMPARE(fixtures::read(patched), (after + lineBreak).toUtf8());

    if (!asDiffMakesIt)
        return;
    QProcess diff;
    // The labels take the place of the file names and times in the two header lines, which would
    // otherwise differ from ours. The exit code is not checked, as diff gives 1 when the files
    // differ.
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
    // A tag that comes out as it was still leaves a splice, so the diff has to notice that old and
    // new text are the same. The last line break is passed as present, or it would be a change of
    // its own.
    QVERIFY(!rewrite.splices().isEmpty());
    QCOMPARE(pageDiff(u"p.html"_qs, page, u"\n"_qs, u"\n"_qs, rewrite.splices()), QByteArray());
}

// Provides a QCoreApplication without a GUI. The macro needs only the class definition, so test
// functions may follow it.
QTEST_GUILESS_MAIN(TestPageDiff)
void TestPageDiff::headerPaths_data()
{
    // In these rows a path stays as it is unless it holds a control character, a quote, a
    // backslash or bytes that are not UTF-8; then the whole path goes in quotes with those
    // escaped.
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
    // The path is judged as a whole: \xff makes it no UTF-8, so \xe5\x86\x99, valid by itself, is
    // written as \345\206\231 too.
    QTest::newRow("not UTF-8: every byte past ASCII in octal")
        << QByteArray("a/bad\xff/\xe5\x86\x99.html") << QByteArray("\"a/bad\\377/\\345\\206\\231.html\"");
}

void TestPageDiff::headerPaths()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, header);
    QCOMPARE(diffHeaderPath(path), header);
    // Header lines are read one by one, so a break inside the path would end it early and start a
    // line of its own.
    QVERIFY(!diffHeaderPath(path).contains('\n'));
}

namespace {

// Img is a tag that the rewrite changes, Sized one that it leaves as it is.
const QByteArray Img = "<img src=\"a.gif\">";
const QByteArray Sized = "<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">";

// A page of `count` lines picked at random (the same ones every run) from tags that change, tags
// that stay, text and empty lines, each ended by `lineBreak`, the last one perhaps not.
QByteArray randomPage(quint32 seed, int count, const QByteArray &lineBreak, const QByteArray &prose)
{
    // The seed and the arguments alone decide the page, so a failing row can be repeated exactly.
    QRandomGenerator random(seed);
    const QList<QByteArray> lines{Img, Sized, "text", "", prose, QByteArray(Img + " and " + Img), QByteArray("<p>" + prose + Img), "<img\nsrc=\"a.gif\">"};
    QByteArray page;
    for (int i = 0; i < count; ++i) {
        // Mostly text, so that hunks both meet and stand apart.
        const int pick = int(random.bounded(20));
        // Picks 0 to 7 take an entry of the list and 8 to 19 give text; with the entry that is
        // text itself, at least 13 of the 20 picks make a plain line.
        page += (pick < lines.size() ? lines[pick] : QByteArray("text"));
        page += lineBreak;
    }
    // About half of the pages lose their last line break. With a count of 0 the page is empty and
    // chop() leaves it so.
    if (random.bounded(2))
        page.chop(lineBreak.size());
    return page;
}

} // namespace

void TestPageDiff::asTheWholePageDiff_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray far = QByteArray("text\n").repeated(7);
    const QByteArray six = QByteArray("text\n").repeated(6);
    // Values are wrapped in QByteArray to have the exact type of the column, which QTest insists
    // on.
    QTest::newRow("empty page") << QByteArray(QByteArray());
    QTest::newRow("only a line break") << QByteArray(QByteArray("\n"));
    QTest::newRow("one tag, no line break") << QByteArray(Img);
    QTest::newRow("one tag, LF") << QByteArray("<p>\n" + Img + "\n</p>\n");
    QTest::newRow("CR LF") << QByteArray("<p>\r\n" + Img + "\r\n</p>\r\n");
    // Only \n ends a line for diff, so the 50 tags stand on one line and make a single changed
    // line.
    QTest::newRow("CR, one long line") << QByteArray(QByteArray("<p>\r" + Img + "\r").repeated(50) + "</p>\r");
    QTest::newRow("CR, no break at the end") << QByteArray("<p>\r" + Img + "\rtext");
    QTest::newRow("first and last line") << QByteArray(Img + "\n<p>\n" + Img + "\n");
    QTest::newRow("adjacent lines") << QByteArray("a\n" + Img + "\n" + Img + "\n" + Img + "\nb\n");
    QTest::newRow("tag at the very start and end") << QByteArray(Img + "\n" + far + Img);
    QTest::newRow("nothing to change but the last line break") << QByteArray(QByteArray("<p>\nx</p>"));
    QTest::newRow("nothing to change") << QByteArray("<p>\n" + Sized + "\n");
    QTest::newRow("sized tag, no last line break") << QByteArray(Sized);
    QTest::newRow("no break at the end, change far from it") << QByteArray(Img + "\n" + far + "</p>");
    // The last line gains its break and so counts as changed too. One unchanged line lies between
    // the two changes here and two in the next row, while the seven in the row above are enough
    // for two hunks.
    QTest::newRow("no break at the end, change two lines before") << QByteArray(Img + "\na\nb");
    QTest::newRow("no break at the end, change three lines before") << QByteArray(Img + "\na\nb\nc");
    QTest::newRow("an empty last line") << QByteArray(Img + "\n\n");
    QTest::newRow("two tags on one line") << QByteArray("<p>" + Img + " and " + Img + "</p>\n");
    QTest::newRow("tag over three lines") << QByteArray(QByteArray("<p>\n<img\nsrc=\"a.gif\"\nclass=\"x\">\n</p>\n"));
    QTest::newRow("six lines between: one hunk") << QByteArray(Img + "\n" + six + Img + "\n" + six);
    QTest::newRow("seven lines between: two hunks") << QByteArray(far + Img + "\n" + far + Img + "\n" + far);
    QTest::newRow("a tag that stays between two") << QByteArray(Img + "\n" + Sized + "\n" + Img + "\n");
    // decodePage gets nothing but the bytes, so the page has to name its encoding itself.
    QTest::newRow("Shift_JIS") << QByteArray("<meta charset=\"Shift_JIS\">\r\n" + SjisProse() + "\r\n" + Img + SjisProse() + "\r\n");
    QTest::newRow("EUC-JP") << QByteArray("<meta charset=\"EUC-JP\">\n" + EucProse() + Img + "\n" + far + EucProse());
    QTest::newRow("UTF-8") << QByteArray("<meta charset=\"utf-8\">\n\xe8\xa1\xa8\xf0\x9f\x98\x80" + Img + "\n");
    QTest::newRow("UTF-8 with a BOM") << QByteArray("\xef\xbb\xbf" + Img + "\n");
    QTest::newRow("UTF-8, a tag after prose on its line")
        << QByteArray("<p>\xe8\xa1\xa8\xf0\x9f\x98\x80 <img alt=\"\xe8\xa1\xa8\" src=\"a.gif\">\r\n" + far + "\xe8\xa1\xa8" + Img + "\xe8\xa1\xa8");
    QTest::newRow("UTF-8 with a BOM, CR") << QByteArray("\xef\xbb\xbf\xe8\xa1\xa8\r" + Img + "\r" + far + Img);
    // Large enough that the hunks and the diff go through temporary files.
    QTest::newRow("many tags, LF") << QByteArray(QByteArray(Img + "\n").repeated(20000));
    // A tag with its break takes 18 bytes, so this page and the one before come to 360000 bytes
    // each.
    QTest::newRow("many tags on one CR line") << QByteArray(QByteArray(Img + "\r").repeated(20000));
    // Seven lines after each tag keep the hunks apart, so there are 3000 of them.
    QTest::newRow("many hunks") << QByteArray(QByteArray(Img + "\n" + far).repeated(3000));
    const QList<QByteArray> breaks{"\n", "\r\n", "\r"};
    const QList<QByteArray> prose{"text", SjisProse(), EucProse()};
    const QList<QByteArray> heads{"", "<meta charset=\"Shift_JIS\">", "<meta charset=\"EUC-JP\">"};
    // kind picks head and prose together, so that the bytes fit the charset named. Seed 40 gives
    // kind 1, break (40 / 3) % 3 = 1, which is \r\n, and 40 % 40 = 0 further lines: a page of the
    // Shift_JIS meta tag and its line break alone.
    for (quint32 seed = 1; seed <= 150; ++seed) {
        const int kind = int(seed % 3);
        const QByteArray page = QByteArray(heads[kind]) + breaks[(seed / 3) % 3] + randomPage(seed, int(seed % 40), breaks[(seed / 3) % 3], prose[kind]);
        QTest::addRow("random %u", seed) << page;
    }
}

// The diff made as the tags come is the one made from the whole page, byte for byte: made from
// the splices, and made by a dry run of the page file.
void TestPageDiff::asTheWholePageDiff()
{
    QFETCH(QByteArray, file);
    const PageText page = decodePage(file);
    QVERIFY(page.ok());
    QStringDecoder decoder(page.encoding.constData());
    // A line break is two characters at most, so the last 16 bytes are enough; that they may begin
    // inside a character matters only at their front.
    const QString ending = trailingLineBreak(decoder.decode(file.right(16)));

    OptionSet options;
    RecordingJobHost host;
    RewriteImgTags rewrite(options, host);
    // Set before the rewrite, so that it is in force when the new tags are made. The lambda holds
    // page by reference.
    rewrite.setTagFitter([&page](const QString &tag) { return fitToEncoding(tag, page.encoding); });
    rewrite(page.text, m_dir.path(), options.alignAttr());
    const QByteArray whole = reference::wholePageDiff(u"p.html"_qs, page.text, ending, page.lineBreak, rewrite.splices());
    QCOMPARE(pageDiff(u"p.html"_qs, page.text, ending, page.lineBreak, rewrite.splices()), whole);

    // A page worked on as its bytes gives the same tags, at the same places, and the same diff.
    if (const PageText inBytes = decodePage(file, 0); inBytes.inBytes) {
        QCOMPARE(inBytes.lineBreak, page.lineBreak);
        // Turns text back into the page's encoding, to measure in bytes what the text version
        // counts in QChar units.
        const auto encoded = [&](QStringView text) { return QByteArray(QStringEncoder(page.encoding.constData()).encode(text)); };
        QCOMPARE(inBytes.bytesOfText, encoded(page.text).size());
        RewriteImgTags bytes(options, host);
        const QByteArrayView text = QByteArrayView(file).first(inBytes.bytesOfText);
        bytes.rebuildTagsInBytes(Utf8Bytes(text, inBytes), m_dir.path(), options.alignAttr());
        // Compared first, as the loop uses one index for both lists.
        QCOMPARE(bytes.splices().size(), rewrite.splices().size());
        for (qsizetype i = 0; i < bytes.splices().size(); ++i) {
            const TagSplice &b = bytes.splices()[i];
            const TagSplice &t = rewrite.splices()[i];
            QCOMPARE(b.newTag, t.newTag);
            // Positions count bytes in one list and QChar units in the other. In the row "UTF-8"
            // the meta line takes 23 of either, then 7 bytes stand against 3 units, so the tag
            // starts at 30 and at 26.
            QCOMPARE(b.sourceStart, encoded(QStringView(page.text).first(t.sourceStart)).size());
            QCOMPARE(text.sliced(b.sourceStart, b.sourceLength), encoded(QStringView(page.text).sliced(t.sourceStart, t.sourceLength)));
        }
        // The splices go in one by one, then comes finish(), and only then write(), which hands
        // out the diff in pieces that are joined here for the comparison.
        PageDiffStream diff(text, ending, inBytes.lineBreak, inBytes.encoding);
        for (const TagSplice &splice : bytes.splices())
            diff.splice(splice);
        diff.finish();
        QByteArray fromBytes;
        diff.write(u"p.html"_qs, [&](QByteArrayView piece) { fromBytes += piece; });
        QCOMPARE(fromBytes, whole);
    } else {
        // Only a page in some other encoding may be left to the text version; for these three, not
        // being worked on as bytes is a failure.
        QVERIFY(page.encoding != "UTF-8" && page.encoding != "Shift_JIS" && page.encoding != "EUC-JP");
    }

    fixtures::write(m_dir.filePath(u"p.html"_qs), file);
    RecordingJobHost runHost(m_dir.path(), {u"p.html"_qs});
    QString outDir = u"SorvaneOut"_qs;
    const QString replace = u"False"_qs;
    AnalysisRun run(options, runHost, outDir, replace);
    QByteArray dryRun;
    int pages = 0;
    // The diff is made inside the call, from the page as the run hands it over. The count shows
    // that the one selected page came just once.
    run.setDryRun([&](const DryRunPage &done) {
        ++pages;
        dryRun = pageDiff(done, u"p.html"_qs);
    });
    QVERIFY(run.run().finished());
    QCOMPARE(pages, 1);
    QCOMPARE(dryRun, whole);
    // Without replacing, a real run would put its page into SorvaneOut, so the missing folder
    // shows that the dry run wrote nothing there. As rows share m_dir, a folder left by one would
    // fail the later ones too.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(u"SorvaneOut"_qs)));
}

#include "TestPageDiff.moc"
