/*
 * Runs the page analysis over real files in a temporary site folder and compares what comes out:
 * the log, the prompts, the progress, the tally and the bytes on disk. A test writes its pages,
 * fills a Run with the selected names, changes options or mode on it, and calls run(), which hands
 * everything to a fresh AnalysisRun; the results are then read from the Run and its recording
 * host. In the default mode the new page goes to the output folder and the page stays; in
 * replacing mode the original is copied there and the page is rewritten in place. The last test
 * drives many folders through analysePageFolders instead.
 */
#include "common/FormatFixtures.h"
#include "common/RecordingJobHost.h"
#include "common/ImageFixtures.h"
#include "settings/AnalysisOutput.h"
#include "analyze/AnalysisRun.h"
#include "analyze/PageFolderRuns.h"
#include "core/FileWriter.h"

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace sorvane;

namespace {

const QByteArray Tag("<img src=\"a.gif\">");
const QByteArray NewTag("<IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\">");

// 表示 (its first character's second byte is a backslash) and ひらがな, byte by byte.
const QByteArray SjisProse("\x95\x5c\x8e\xa6\x82\xd0\x82\xe7\x82\xaa\x82\xc8");
const QByteArray EucProse("\xc9\xbd\xbc\xa8\xa4\xd2\xa4\xe9\xa4\xac\xa4\xca");

// The inputs of one analysis and what it left behind. Options, host, outDir and replace stay
// between calls, so calling run() again on the same object is a second command with the same
// settings, over whatever the first one wrote.
struct Run {
    OptionSet options;
    RecordingJobHost host;
    QString outDir = QStringLiteral("SorvaneOut");
    QString replace = QStringLiteral("False");

    // The selection carries one flag per name, and all are set here.
    Run(const QString &folder, const QStringList &names) { host.setSelection(folder, names, QList<bool>(names.size(), true)); }
    AnalysisTally counted;

    // One thread unless a test asks for more; sameOnAnyNumberOfThreads() uses this result as the
    // yardstick for 2 and 8.
    int jobs = 1;

    // True means that the run reached its end, not that every page succeeded: a missing page or a
    // failed write still gives true and shows up in the tally, the log or a prompt. False comes
    // back when there is nothing to do or the output folder is not accepted.
    bool run()
    {
        AnalysisRun job(options, host, outDir, replace);
        job.setJobs(jobs);
        const bool wentToEnd = job.run().finished();
        // The job is local to this call, so its tally is copied out before it goes.
        counted = job.tally();
        return wentToEnd;
    }
    // The counts of the latest run() only; each run overwrites them.
    const AnalysisTally &tally() const { return counted; }
};

} // namespace

// Qt Test calls the private slots as tests, in the order declared, and feeds a test from the slot
// of the same name ending in _data. Helpers such as page() must stay out of the slots section or
// they would be taken for tests.
class TestAnalysisRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void logAndProgress();
    void nothingToDo();
    void resultBoxOnlyForOnePage();
    void outputFolder_data();
    void outputFolder();
    void missingPageWritesNothing();
    void pageKeepsItsBytes_data();
    void pageKeepsItsBytes();
    void pageThatWouldNotComeBackIsNotWritten();
    void pageThatWouldReadBackOtherwiseIsNotWritten_data();
    void pageThatWouldReadBackOtherwiseIsNotWritten();
    void altOutsideTheEncodingBecomesReferences();
    void replacingMode();
    void replacingModeWithFailingCopy();
    void secondRunOverItsOutputChangesNothing();
    void laterRunKeepsTheFirstOriginal();
    void outputOfTheOtherModeIsNoOriginal();
    void pageThatIsNotAFile_data();
    void pageThatIsNotAFile();
    void linkInOutputFolderIsReplaced_data();
    void linkInOutputFolderIsReplaced();
    void copyKeepsPermissionsAndTime();
    void failedWriteSaysWhy();
    void tally();
    void outputHandlers();
    void sameOnAnyNumberOfThreads_data();
    void sameOnAnyNumberOfThreads();
    void allFormats_data();
    void allFormats();
    void flushesPerCommandNotPerFolder_data();
    void flushesPerCommandNotPerFolder();

private:
    // The name may hold folders, as in "SorvaneOut/p.html", and is always taken from the site
    // folder.
    QString page(const QString &name) const { return m_site + u'/' + name; }

    // Owns the temporary folder; giving it a new one in init() deletes the previous folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One level below the temporary folder, so that tests can put files beside and above the site
    // and still have them cleaned up.
    QString m_site;
};

// Qt Test calls this before every test and before each data row, so no row sees files of another.
// The a.gif written here is the image that Tag names and NewTag takes its size from.
void TestAnalysisRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_site = m_dir->filePath(QStringLiteral("site"));
    fixtures::write(page(QStringLiteral("a.gif")), fixtures::gif(32, 16));
}

// Names that do not count as pages are logged first, ahead of the pages, even though a.gif is
// selected between them. INDEX.HTM is not on disk either, yet it gets the skipping line and not
// the prompt for a missing page, so names are sorted out before files are looked up. The old log
// text must be gone.
void TestAnalysisRun::logAndProgress()
{
    fixtures::write(page(QStringLiteral("one.html")), "<p>" + Tag + "</p>\r\n");
    fixtures::write(page(QStringLiteral("two.htm")), "<img src=\"/x.gif\">\r\n");
    Run r(m_site, {u"INDEX.HTM"_qs, u"one.html"_qs, u"a.gif"_qs, u"two.htm"_qs});
    r.host.setLog(QStringLiteral("old log"));
    QVERIFY(r.run());
    // An image path that starts with a slash is not looked up, but its tag still gets the pair of
    // before and after lines, both the same.
    QCOMPARE(r.host.log(), u"INDEX.HTM: Unknown HTML. Skipped...\r\n"
                           u"a.gif: Unknown HTML. Skipped...\r\n"
                           u"\r\nFile: one.html\r\n"
                           u"<<::"_qs + QString::fromLatin1(Tag) + u"\r\n>>::" + QString::fromLatin1(NewTag) + u"\r\n"
                           u"\r\nFile: two.htm\r\n"
                           u"Follows image path is ABSOLUTE one. Skipped...\r\n"
                           u"<<::<img src=\"/x.gif\">\r\n>>::<img src=\"/x.gif\">\r\n");
    // Two steps for each page: two pages make 2 x 2 = 4, and the two skipped names add nothing.
    QCOMPARE(r.host.progressMaximum(), 4);
    QCOMPARE(r.host.progressHistory(), (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(r.host.progressCaption(), u"処理完了"_qs);
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/one.html"))), "<p>" + NewTag + "</p>\r\n");
    QCOMPARE(fixtures::read(page(QStringLiteral("one.html"))), "<p>" + Tag + "</p>\r\n");
}

void TestAnalysisRun::nothingToDo()
{
    Run r(m_site, {u"INDEX.HTM"_qs});
    // Cleared so that the check below can tell that a run with no pages stops before the default
    // folder name is filled in.
    r.outDir.clear();
    QVERIFY(!r.run());
    QCOMPARE(r.host.scripted().askedTexts(), QStringList{u"有効な出力ファイルの数が０です。やり直してください。"_qs});
    QCOMPARE(r.host.scripted().asked().at(0).icon, Icon::None);
    QCOMPARE(r.host.log(), u"INDEX.HTM: Unknown HTML. Skipped...\r\n"_qs);
    QVERIFY(r.outDir.isEmpty());
    QVERIFY(r.host.progressHistory().isEmpty());
    QVERIFY(!QFileInfo::exists(page(QStringLiteral("SorvaneOut"))));
}

void TestAnalysisRun::resultBoxOnlyForOnePage()
{
    // The result text is compared without the UTF-8 mark and without a line end, although the page
    // starts with the mark.
    fixtures::write(page(QStringLiteral("one.html")), "\xEF\xBB\xBF" + Tag);
    fixtures::write(page(QStringLiteral("notes.htm.txt")), "x");
    Run single(m_site, {u"one.html"_qs});
    QVERIFY(single.run());
    QCOMPARE(single.host.resultText(), QString::fromLatin1(NewTag));

    // A name with .htm in the middle is taken as a page too, which makes two pages here, so the
    // result text keeps its earlier value. The page without an image is still written to the
    // output folder, with a line end added.
    Run two(m_site, {u"one.html"_qs, u"notes.htm.txt"_qs});
    two.host.setResultText(QStringLiteral("earlier"));
    QVERIFY(two.run());
    QCOMPARE(two.host.resultText(), u"earlier"_qs);
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/notes.htm.txt"))), "x\r\n");
}

// Both outDir and written are relative to the page folder. An empty message marks a row that must
// succeed; otherwise it is the start of the one prompt expected.
void TestAnalysisRun::outputFolder_data()
{
    QTest::addColumn<QString>("outDir");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty name becomes SorvaneOut") << QString() << u"SorvaneOut/p.html"_qs << QString();
    QTest::newRow("nested folders are made") << u"out/deep"_qs << u"out/deep/p.html"_qs << QString();
    QTest::newRow("existing folder is used") << u"kept"_qs << u"kept/p.html"_qs << QString();
    QTest::newRow("the page folder itself") << u"."_qs << QString() << u"出力先フォルダがページのあるフォルダと同じです。"_qs;
    QTest::newRow("back into the page folder") << u"../site"_qs << QString() << u"出力先フォルダがページのあるフォルダと同じです。"_qs;
    QTest::newRow("a file of that name") << u"p.html"_qs << QString() << u"出力先フォルダを作成できません。"_qs;
    QTest::newRow("the folder above") << u".."_qs << QString() << u"出力先フォルダがページのあるフォルダより上のフォルダです。"_qs;
    // Traced from the site: kept/.. is the site again, the next .. is the temporary folder, and
    // the last one is the folder above that.
    QTest::newRow("two folders above") << u"kept/../../.."_qs << QString() << u"出力先フォルダがページのあるフォルダより上のフォルダです。"_qs;
    // The link resolves to the parent, so the comparison has to follow links and not look at the
    // name alone. The sibling row shows that leaving the page folder is allowed as long as the
    // target is not above it.
    QTest::newRow("a link to the folder above") << u"up"_qs << QString() << u"出力先フォルダがページのあるフォルダより上のフォルダです。"_qs;
    QTest::newRow("a link to a sibling folder is fine") << u"aside"_qs << u"../aside/p.html"_qs << QString();
}

void TestAnalysisRun::outputFolder()
{
    QFETCH(QString, outDir);
    QFETCH(QString, written);
    QFETCH(QString, message);
    QDir(m_site).mkpath(QStringLiteral("kept"));
    QDir(m_site).mkpath(QStringLiteral("../aside"));
    QVERIFY(QFile::link(QStringLiteral(".."), page(QStringLiteral("up"))));
    QVERIFY(QFile::link(QStringLiteral("../aside"), page(QStringLiteral("aside"))));
    // In the default mode an existing output page is written over, which the row for the kept
    // folder relies on.
    fixtures::write(page(QStringLiteral("kept/p.html")), "old");
    // Has the page's own name, so output that went up to the parent would overwrite it and be
    // noticed.
    fixtures::write(m_dir->filePath(QStringLiteral("p.html")), "the parent's own page");
    fixtures::write(page(QStringLiteral("p.html")), Tag + "\n");

    Run r(m_site, {u"p.html"_qs});
    r.outDir = outDir;
    QCOMPARE(r.run(), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(r.host.scripted().asked().isEmpty());
        QCOMPARE(fixtures::read(page(written)), NewTag + "\n");
        // The run writes the name it settled on back into the caller's string.
        QCOMPARE(r.outDir, outDir.isEmpty() ? u"SorvaneOut"_qs : outDir);
    } else {
        QCOMPARE(r.host.scripted().asked().size(), 1);
        QVERIFY(r.host.scripted().asked().at(0).text.startsWith(message));
        // The folder is turned down before the first progress step.
        QVERIFY(r.host.progressHistory().isEmpty());
    }
    QCOMPARE(fixtures::read(page(QStringLiteral("p.html"))), Tag + "\n");
    QCOMPARE(fixtures::read(m_dir->filePath(QStringLiteral("p.html"))), "the parent's own page");
}

// A missing page brings a prompt, leaves the output of an earlier run as it was, and does not stop
// the run.
void TestAnalysisRun::missingPageWritesNothing()
{
    fixtures::write(page(QStringLiteral("SorvaneOut/gone.html")), "earlier output");
    Run r(m_site, {u"gone.html"_qs});
    QVERIFY(r.run());
    QCOMPARE(r.host.scripted().askedTexts(), QStringList{u"gone.htmlがありません。"_qs});
    QCOMPARE(r.host.scripted().asked().at(0).icon, Icon::Information);
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/gone.html"))), "earlier output");
    // Both steps of the page are counted although nothing could be read, so the bar still reaches
    // its end.
    QCOMPARE(r.host.progressValue(), 2);
}

// In each row only the tag may change. A page that lacks a line end at the very end gets one in
// the style it already uses, and CR LF if it has none to go by.
void TestAnalysisRun::pageKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray sjisHead("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head>\r\n");
    QTest::newRow("Shift_JIS page") << sjisHead + "<p>" + SjisProse + Tag + SjisProse + "\\</p>\r\n"
                                    << sjisHead + "<p>" + SjisProse + NewTag + SjisProse + "\\</p>\r\n";
    QTest::newRow("EUC-JP page without a declaration") << "<p>" + EucProse + "\n" + Tag + EucProse + "</p>\n"
                                                       << "<p>" + EucProse + "\n" + NewTag + EucProse + "</p>\n";
    // Between the escape sequences the characters are made of ASCII bytes, a backslash among them,
    // so the tag must be found without taking those for markup.
    QTest::newRow("ISO-2022-JP page") << QByteArray("<p>\x1b$BF|K\\\x1b(B") + Tag + "\x1b$B8l\x1b(B</p>\r\n"
                                      << QByteArray("<p>\x1b$BF|K\\\x1b(B") + NewTag + "\x1b$B8l\x1b(B</p>\r\n";
    QTest::newRow("ISO-8859-1 page named by its meta") << "<meta charset=iso-8859-1><p>caf\xE9\xA0" + Tag + "\xFF</p>\r\n"
                                                       << "<meta charset=iso-8859-1><p>caf\xE9\xA0" + NewTag + "\xFF</p>\r\n";
    QTest::newRow("LF page stays LF and gets LF at the end") << "<p>\n" + Tag + "\n</p>"
                                                             << "<p>\n" + NewTag + "\n</p>\n";
    // Already ends in CR, which counts as a line end, so nothing is added.
    QTest::newRow("CR page") << "<p>\r" + Tag + "\r" << "<p>\r" + NewTag + "\r";
    QTest::newRow("mixed ends stay as they are") << "a\r\nb\nc\r" + Tag + "\r\n" << "a\r\nb\nc\r" + NewTag + "\r\n";
    QTest::newRow("empty page gets CR LF") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("UTF-8 mark stays") << "\xEF\xBB\xBF" + Tag << "\xEF\xBB\xBF" + NewTag + "\r\n";
    // The encoder writes no byte order mark by itself, so U+FEFF stands in the text. Wrapping the
    // result in QByteArray gives the row the column's type.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16LE page") << QByteArray(utf16.encode(u"\uFEFF<p>日本"_qs + QString::fromLatin1(Tag) + u"\r\n"))
                                   << QByteArray(utf16.encode(u"\uFEFF<p>日本"_qs + QString::fromLatin1(NewTag) + u"\r\n"));
}

void TestAnalysisRun::pageKeepsItsBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    fixtures::write(page(QStringLiteral("p.html")), before);
    Run r(m_site, {u"p.html"_qs});
    QVERIFY(r.run());
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/p.html"))), after);
}

// The two bytes after the meta do not come back the same when the page is decoded and encoded
// again. The whole page is then left unwritten, with no tag pair in the log, and in replacing mode
// neither the copy nor the page is touched.
void TestAnalysisRun::pageThatWouldNotComeBackIsNotWritten()
{
    fixtures::write(page(QStringLiteral("p.html")), "<meta charset=\"Shift_JIS\">\x87\x90" + Tag);
    Run r(m_site, {u"p.html"_qs});
    r.replace = QStringLiteral("True");
    QVERIFY(r.run());
    QVERIFY(r.host.log().contains(u"書き込みませんでした"_qs));
    QVERIFY(!r.host.log().contains(u"<<::"_qs));
    QVERIFY(!QFileInfo::exists(page(QStringLiteral("SorvaneOut/p.html"))));
    QCOMPARE(fixtures::read(page(QStringLiteral("p.html"))), "<meta charset=\"Shift_JIS\">\x87\x90" + Tag);
}

// Pages whose rewritten bytes would be taken for another encoding. In the first row the meta
// starts at byte 17 + 980 = 997 and ends at 1020, inside the first 1024. The new tag is 63 bytes
// long instead of 17, which moves the meta's start to 63 + 980 = 1043, out of reach.
void TestAnalysisRun::pageThatWouldReadBackOtherwiseIsNotWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("image");

    QTest::newRow("meta pushed out of the first 1024 bytes")
        << Tag + QByteArray(980, ' ') + "<meta charset=\"EUC-JP\">" + EucProse << u"a.gif"_qs;
    // ｶﾒﾗ in EUC-JP reads as kanji in Shift_JIS, and its ALT tips the guess.
    QTest::newRow("EUC-JP guess tipped by an ALT")
        << QByteArray("<p>\xa4\xc7\xa4\xb9</p><img src=\"\x8e\xb6\x8e\xd2\x8e\xd7.gif\">") << u"ｶﾒﾗ.gif"_qs;
}

void TestAnalysisRun::pageThatWouldReadBackOtherwiseIsNotWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, image);
    // The image has to exist, because the size and ALT taken from it are what lengthen or tip the
    // page.
    fixtures::write(page(image), fixtures::gif(32, 16));
    fixtures::write(page(QStringLiteral("p.html")), bytes);
    Run r(m_site, {u"p.html"_qs});
    r.replace = QStringLiteral("True");
    QVERIFY(r.run());
    QVERIFY(r.host.log().contains(u"書き込みませんでした"_qs));
    QVERIFY(!QFileInfo::exists(page(QStringLiteral("SorvaneOut/p.html"))));
    QCOMPARE(fixtures::read(page(QStringLiteral("p.html"))), bytes);
}

// The percent-encoded name is decoded to find the file but stays as written in SRC. The letter
// U+00E9 has no place in Shift_JIS, so the ALT carries it as a decimal reference: 0xE9 is 233.
void TestAnalysisRun::altOutsideTheEncodingBecomesReferences()
{
    fixtures::write(page(QString::fromUtf8("caf\xC3\xA9.gif")), fixtures::gif(1, 2));
    fixtures::write(page(QStringLiteral("p.html")), "<meta charset=Shift_JIS>" + SjisProse + "<img src=\"caf%C3%A9.gif\">");
    Run r(m_site, {u"p.html"_qs});
    QVERIFY(r.run());
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/p.html"))),
             "<meta charset=Shift_JIS>" + SjisProse
                 + "<IMG SRC=\"caf%C3%A9.gif\" WIDTH=\"1\" HEIGHT=\"2\" ALT=\"caf&#233;.gif\" BORDER=\"0\">\r\n");
}

// The original goes to the output folder before the page is replaced. Page p.html has a free place
// there; q.html meets a file that is not a recorded copy, which counts as one failure while the
// run goes on.
void TestAnalysisRun::replacingMode()
{
    const QByteArray original = "<p>" + Tag + "</p>\n";
    fixtures::write(page(QStringLiteral("p.html")), original);
    fixtures::write(page(QStringLiteral("q.html")), original);
    fixtures::write(page(QStringLiteral("SorvaneOut/q.html")), "an older copy");
    // Makes the file in the output folder far older than the page just written, so that a choice
    // made by age would show.
    const timespec earlier[2] = {{1300000000, 0}, {1300000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(page(QStringLiteral("SorvaneOut/q.html"))).constData(), earlier, 0), 0);
    Run r(m_site, {u"p.html"_qs, u"q.html"_qs});
    r.replace = QStringLiteral("True");
    QVERIFY(r.run());
    QCOMPARE(fixtures::read(page(QStringLiteral("p.html"))), "<p>" + NewTag + "</p>\n");
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/p.html"))), original);
    // A file there that the program did not record stays, whatever its time, and so does its page.
    QCOMPARE(fixtures::read(page(QStringLiteral("q.html"))), original);
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/q.html"))), "an older copy");
    QVERIFY(r.host.log().contains(u"このプログラムが控えとして記録していないファイルがあるため、上書きせず、ページも置き換えませんでした: "_qs
                                  + page(QStringLiteral("SorvaneOut/q.html"))));
    QCOMPARE(r.tally().failed, 1);

    // A second run finds nothing to change and leaves the only copy of the original alone.
    QVERIFY(r.run());
    QCOMPARE(fixtures::read(page(QStringLiteral("p.html"))), "<p>" + NewTag + "</p>\n");
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/p.html"))), original);
}

// If the copy cannot be made, the page must stay as it is, since replacing it would destroy the
// only original.
void TestAnalysisRun::replacingModeWithFailingCopy()
{
    const QByteArray original = Tag + "\r\n";
    fixtures::write(page(QStringLiteral("p.html")), original);
    QDir(m_site).mkpath(QStringLiteral("SorvaneOut/p.html")); // a folder where the copy should go
    Run r(m_site, {u"p.html"_qs});
    r.replace = QStringLiteral("True");
    QVERIFY(r.run());
    QVERIFY(r.host.log().contains(u"元のページを出力先にコピーできないため、ページを置き換えませんでした"_qs));
    QCOMPARE(fixtures::read(page(QStringLiteral("p.html"))), original);
}

// The second run takes the first run's output folder as its page folder. There src=a.gif points
// into SorvaneOut, where the test puts no image, so the attributes written the first time have to
// survive without it.
void TestAnalysisRun::secondRunOverItsOutputChangesNothing()
{
    const QByteArray sjis = "<meta charset=Shift_JIS>\n" + SjisProse + "<img alt='x' src=a.gif class=k>\n"
        + "<img src=\"none.gif\" width=3>\n";
    fixtures::write(page(QStringLiteral("p.html")), sjis);
    Run first(m_site, {u"p.html"_qs});
    first.options.setValue(Option::OptAlign, 1);
    QVERIFY(first.run());
    const QByteArray once = fixtures::read(page(QStringLiteral("SorvaneOut/p.html")));
    // Without this the comparison below would also pass if neither run changed anything.
    QVERIFY(once != sjis);

    Run second(m_site + u"/SorvaneOut", {u"p.html"_qs});
    second.options.setValue(Option::OptAlign, 1);
    QVERIFY(second.run());
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/SorvaneOut/p.html"))), once);
}

// After the first run the page no longer equals its copy. The second run must not take the page's
// present bytes as the original, yet may still replace the page.
void TestAnalysisRun::laterRunKeepsTheFirstOriginal()
{
    const QByteArray original = "<p>" + Tag + "</p>\n";
    fixtures::write(page(QStringLiteral("p.html")), original);
    Run first(m_site, {u"p.html"_qs});
    first.replace = QStringLiteral("True");
    QVERIFY(first.run());

    // A run with other options changes the page again; the copy must still be the original.
    Run second(m_site, {u"p.html"_qs});
    second.replace = QStringLiteral("True");
    second.options.setValue(Option::OptAlign, 1);
    QVERIFY(second.run());
    QVERIFY(fixtures::read(page(QStringLiteral("p.html"))).contains("ALIGN"));
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/p.html"))), original);
    QCOMPARE(second.tally().written, 1);
}

// The order of the runs matters: the default mode puts a rewritten page exactly where the
// replacing mode would later keep the original.
void TestAnalysisRun::outputOfTheOtherModeIsNoOriginal()
{
    const QByteArray original = "<p>" + Tag + "</p>\n";
    const QString path = page(QStringLiteral("p.html"));
    fixtures::write(path, original);
    const timespec times[2] = {{1300000000, 0}, {1300000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    Run output(m_site, {u"p.html"_qs});
    QVERIFY(output.run());

    // The rewritten page in the output folder is not the page's original, and the program did not
    // record it as one: it is not written over, and the page is not replaced.
    Run replacing(m_site, {u"p.html"_qs});
    replacing.replace = QStringLiteral("True");
    QVERIFY(replacing.run());
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/p.html"))), "<p>" + NewTag + "</p>\n");
    QCOMPARE(fixtures::read(path), original);
    QCOMPARE(replacing.tally().failed, 1);
}

// The kind is the word that the prompt puts after the page's name.
void TestAnalysisRun::pageThatIsNotAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "dir.html" << "フォルダ";
    QTest::newRow("named pipe") << "fifo.html" << "名前付きパイプ (FIFO)";
    QTest::newRow("device") << "null.html" << "デバイス";
}

void TestAnalysisRun::pageThatIsNotAFile()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QDir(m_site).mkdir(QStringLiteral("dir.html"));
    // Opening a pipe that nobody writes to would block, so the run has to find out the kind of
    // file before it reads.
    QCOMPARE(::mkfifo(QFile::encodeName(page(QStringLiteral("fifo.html"))).constData(), 0644), 0);
    // A link, so the kind must come from what it points to.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), page(QStringLiteral("null.html"))));
    Run r(m_site, {name});
    r.replace = QStringLiteral("True");
    QVERIFY(r.run());
    QCOMPARE(r.host.scripted().askedTexts(),
             QStringList{name + u"は" + kind + u"です。ページとして読むことはできません。"});
    QCOMPARE(r.tally().failed, 1);
    QVERIFY(!QFileInfo::exists(page(u"SorvaneOut/"_qs + name)));
}

void TestAnalysisRun::linkInOutputFolderIsReplaced_data()
{
    QTest::addColumn<QString>("replace");
    QTest::newRow("output folder") << "False";
    QTest::newRow("replacing mode") << "True";
}

// A link standing where the output goes is replaced by a regular file and not written through, in
// both modes. This differs from a regular file that was not recorded, which replacing mode leaves
// alone.
void TestAnalysisRun::linkInOutputFolderIsReplaced()
{
    QFETCH(QString, replace);
    const QString outside = m_dir->filePath(QStringLiteral("elsewhere.txt"));
    fixtures::write(outside, "not to be touched");
    fixtures::write(page(QStringLiteral("p.html")), Tag + "\n");
    QDir(m_site).mkdir(QStringLiteral("SorvaneOut"));
    QVERIFY(QFile::link(outside, page(QStringLiteral("SorvaneOut/p.html"))));
    Run r(m_site, {u"p.html"_qs});
    r.replace = replace;
    QVERIFY(r.run());
    QCOMPARE(fixtures::read(outside), "not to be touched");
    QVERIFY(!QFileInfo(page(QStringLiteral("SorvaneOut/p.html"))).isSymLink());
    // Replacing mode keeps the original there, the default mode the new page.
    QCOMPARE(fixtures::read(page(QStringLiteral("SorvaneOut/p.html"))), replace == u"True" ? Tag + "\n" : NewTag + "\n");
}

// The copy takes over mode and modification time from the original. For the replaced page only the
// mode is compared, as its content is new.
void TestAnalysisRun::copyKeepsPermissionsAndTime()
{
    const QString path = page(QStringLiteral("private.html"));
    fixtures::write(path, Tag + "\n");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    const timespec times[2] = {{1300000000, 0}, {1300000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    Run r(m_site, {u"private.html"_qs});
    r.replace = QStringLiteral("True");
    QVERIFY(r.run());
    struct stat copy, replaced;
    QCOMPARE(::stat(QFile::encodeName(page(QStringLiteral("SorvaneOut/private.html"))).constData(), &copy), 0);
    // The mask drops the file type bits that st_mode also holds.
    QCOMPARE(copy.st_mode & 07777, mode_t(0600));
    QCOMPARE(copy.st_mtim.tv_sec, time_t(1300000000));
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &replaced), 0);
    QCOMPARE(replaced.st_mode & 07777, mode_t(0600));
}

// A folder stands where the new page should go, so the write fails whatever the permissions. The
// reason has to appear both in the log and in the prompt, and the run still goes to its end.
void TestAnalysisRun::failedWriteSaysWhy()
{
    fixtures::write(page(QStringLiteral("p.html")), Tag + "\n");
    QDir(m_site).mkpath(QStringLiteral("SorvaneOut/p.html"));
    Run r(m_site, {u"p.html"_qs});
    QVERIFY(r.run());
    const QString target = page(QStringLiteral("SorvaneOut/p.html"));
    QVERIFY(r.host.log().endsWith(u"書き込めませんでした: "_qs + target + u": フォルダです\r\n"));
    QCOMPARE(r.host.scripted().askedTexts(),
             QStringList{u"ﾌｧｲﾙを閉じるときにｴﾗｰが発生しました。もう一度実行してください。\r\n"_qs + target + u": フォルダです"});
    QCOMPARE(r.tally().failed, 1);
}

void TestAnalysisRun::tally()
{
    fixtures::write(page(QStringLiteral("a.html")), Tag + "\n");
    fixtures::write(page(QStringLiteral("same.html")), "<p>no images</p>\n");
    fixtures::write(page(QStringLiteral("b.html")), Tag + "\n");
    Run r(m_site, {u"a.html"_qs, u"same.html"_qs, u"gone.html"_qs, u"b.html"_qs});
    r.replace = QStringLiteral("True");
    QVERIFY(r.run());
    QCOMPARE(r.tally().written, 2);
    QCOMPARE(r.tally().unchanged, 1);
    QCOMPARE(r.tally().failed, 1);
}

void TestAnalysisRun::outputHandlers()
{
    OptionSet options;
    QString outDir = QStringLiteral("SorvaneOut");
    QString replace = QStringLiteral("False");
    // The strings change when options are set later, so the binding holds on to them: they must
    // live as long as the options may still be set.
    bindAnalysisOutput(options, outDir, replace);

    options.setText(Option::TxtSorvaneOut, QStringLiteral("Rewritten"));
    QCOMPARE(outDir, u"Rewritten"_qs);
    // Clearing the text puts the default name back in the option itself as well as in the bound
    // string.
    options.setText(Option::TxtSorvaneOut, QString());
    QCOMPARE(options.text(Option::TxtSorvaneOut), u"SorvaneOut"_qs);
    QCOMPARE(outDir, u"SorvaneOut"_qs);

    options.setValue(Option::ChkAnlyzeOutDir, 1);
    QCOMPARE(replace, u"True"_qs);
    // Tried only where the option takes a value of 2; it then counts as on, like 1.
    if (options.accepts(Option::ChkAnlyzeOutDir, 2)) {
        options.setValue(Option::ChkAnlyzeOutDir, 2);
        QCOMPARE(replace, u"True"_qs);
    }
    options.setValue(Option::ChkAnlyzeOutDir, 0);
    QCOMPARE(replace, u"False"_qs);
}

// The row with two runs goes over the same site twice, so the second pass meets pages already
// replaced and copies already made.
void TestAnalysisRun::sameOnAnyNumberOfThreads_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<int>("optAlt");
    QTest::addColumn<int>("runs");
    QTest::newRow("into the output folder") << false << 0 << 1;
    QTest::newRow("replacing, then again over the replaced pages") << true << 0 << 2;
    QTest::newRow("file-name ALT") << false << 1 << 1;
}

// A run on many threads logs, asks, counts, leaves the options and writes exactly as one on a
// single thread: pages that fail, change nothing, are refused, go missing or cannot be copied
// among ordinary ones, in encodings written a character at a time and one that is not.
void TestAnalysisRun::sameOnAnyNumberOfThreads()
{
    QFETCH(bool, replacing);
    QFETCH(int, optAlt);
    QFETCH(int, runs);
    QStringList names;
    // Clears the site and builds the same 60 pages anew, so that each number of threads starts
    // from an equal tree.
    const auto makeSite = [&] {
        QDir(m_site).removeRecursively();
        fixtures::write(page(QStringLiteral("a.gif")), fixtures::gif(32, 16));
        fixtures::write(page(QStringLiteral("pics/b.jpg")), fixtures::jpeg(640, 480));
        names.clear();
        for (int i = 0; i < 60; ++i) {
            const QString name = u"p"_qs + QString::number(i) + u".html"_qs;
            QByteArray text = "<p>page " + QByteArray::number(i) + "</p>\n";
            // Gives i % 4 + 1 lines, each with a known image and then a missing one. Page 2, for
            // example, gets three: b.jpg, a.gif, b.jpg.
            for (int t = 0; t <= i % 4; ++t)
                text += (t % 2 ? Tag : QByteArray("<img src=\"pics/b.jpg\" alt=\"b\">")) + " <img src=x" + QByteArray::number(t) + ".gif>\n";
            // Replaces the text for some last digits: no image, Shift_JIS, ISO-2022-JP, and bytes
            // that are not valid in the UTF-8 the page declares.
            switch (i % 10) {
            case 3: text = "<p>no images</p>"; break;
            case 5: text = "<meta charset=Shift_JIS>" + SjisProse + Tag; break;
            case 6: text = "<meta charset=ISO-2022-JP>\x1b$B%F%9%H\x1b(B" + Tag; break;
            case 7: text = "<meta charset=utf-8>\xff\xfe broken " + Tag; break;
            }
            if (i == 13)
                continue; // named, but not there
            if (i == 17)
                QDir(m_site).mkpath(name); // a folder named as a page
            else
                fixtures::write(page(name), text);
            if (i == 23) // where its copy or its new page would go, a folder
                QDir(m_site).mkpath(u"SorvaneOut/"_qs + name);
        }
        // A loop of its own, because page 13 leaves the loop above early and must still be
        // selected.
        for (int i = 0; i < 60; ++i)
            names.append(u"p"_qs + QString::number(i) + u".html"_qs);
    };
    // Everything a run leaves that could differ with the order in which threads finish.
    struct Seen {
        QString log;
        QStringList asked;
        QList<int> icons;
        QString altAttr;
        // Three numbers for each run: written, unchanged, failed. Index 0 and index 2 therefore
        // belong to the first run.
        QList<int> tallies;
        QMap<QString, QByteArray> files;
    };
    // One Run serves all passes, so host and options carry over from the first to the second.
    const auto runWith = [&](int jobs) {
        makeSite();
        Seen seen;
        Run r(m_site, names);
        r.jobs = jobs;
        r.replace = replacing ? u"True"_qs : u"False"_qs;
        r.options.setValue(Option::OptAlt, optAlt);
        for (int i = 0; i < runs; ++i) {
            r.run();
            // Collected after each pass, because a run starts its log afresh.
            seen.log += r.host.log();
            seen.tallies << r.tally().written << r.tally().unchanged << r.tally().failed;
        }
        seen.asked = r.host.scripted().askedTexts();
        for (const Prompt &prompt : r.host.scripted().asked())
            seen.icons.append(int(prompt.icon));
        seen.altAttr = r.options.altAttr();
        seen.files = fixtures::filesBelow(m_site);
        return seen;
    };
    const Seen one = runWith(1);
    // Makes sure that the yardstick has both many written pages and some failures, so that equal
    // results mean something.
    QVERIFY(one.log.contains(u"p13.html"_qs) && one.tallies.at(0) > 30 && one.tallies.at(2) >= 3);
    for (const int jobs : {2, 8}) {
        const Seen many = runWith(jobs);
        QCOMPARE(many.log, one.log);
        QCOMPARE(many.asked, one.asked);
        QCOMPARE(many.icons, one.icons);
        QCOMPARE(many.altAttr, one.altAttr);
        QCOMPARE(many.tallies, one.tallies);
        // Paths are compared before contents, so a missing or extra file shows up by name.
        QCOMPARE(many.files.keys(), one.files.keys());
        QVERIFY(many.files == one.files);
    }
}

void TestAnalysisRun::allFormats_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

// A whole run over a page that names an image of every kind: with the option on each gets the
// size its content gives, the text named .png and the SVG without an intrinsic size their own
// lines; off, only the GIF is sized.
void TestAnalysisRun::allFormats()
{
    using namespace fixtures;
    QFETCH(bool, on);
    // The size is the exact text expected between SRC and BORDER; it is empty where no size may be
    // written.
    struct Image {
        const char *src;
        QByteArray bytes;
        const char *size; // with the option on
    };
    // Content decides, not the name: shot.jpg holds a PNG and is sized as one. For draw.svg, 1em
    // is 16 pixels and the viewBox ratio 40 to 10 gives a height of 16 x 10 / 40 = 4. For
    // map.svgz, an inch is 96 pixels, so 2in by 1in becomes 192 by 96. The icon holds two pictures
    // and the larger one counts.
    const QList<Image> images{
        {"a.gif", gif(32, 16), " WIDTH=\"32\" HEIGHT=\"16\""},
        {"shot.jpg", png(33, 22), " WIDTH=\"33\" HEIGHT=\"22\""},
        {"img/p.PNG", png(640, 360, 16), " WIDTH=\"640\" HEIGHT=\"360\""},
        {"w.webp", webpLossy(90, 45), " WIDTH=\"90\" HEIGHT=\"45\""},
        {"a.avif", heif(ftyp("avif", {"mif1"}), 1, {{1, {1}}}, {ispe(120, 80)}), " WIDTH=\"120\" HEIGHT=\"80\""},
        {"h.heic", heif(ftyp("heic", {"mif1", "heic"}), 1, {{1, {1}}}, {ispe(64, 48)}), " WIDTH=\"64\" HEIGHT=\"48\""},
        {"x.jxl", jxlContainer(jxlCodestream(500, 300), false), " WIDTH=\"500\" HEIGHT=\"300\""},
        {"draw.svg", svg("viewBox=\"0 0 40 10\" width=\"1em\""), " WIDTH=\"16\" HEIGHT=\"4\""},
        {"wide.svg", svg("viewBox=\"0 0 40 10\""), ""}, // drawn as wide as its container
        {"map.svgz", gzip(svg("width=\"2in\" height=\"1in\"")), " WIDTH=\"192\" HEIGHT=\"96\""},
        {"b.bmp", bmp(12, 24, 12), " WIDTH=\"24\" HEIGHT=\"12\""},
        {"i.ico", ico({{48, 48}, {16, 16}}), " WIDTH=\"48\" HEIGHT=\"48\""},
        {"notes.png", "only text\r\n", ""},
    };
    QByteArray pageText;
    QByteArray expected;
    QString log = u"\r\nFile: all.html\r\n"_qs;
    for (const Image &image : images) {
        // init() has already written a.gif.
        if (QByteArrayView(image.src) != "a.gif")
            write(page(QString::fromLatin1(image.src)), image.bytes);
        const QByteArray tag = "<img src=\"" + QByteArray(image.src) + "\">";
        const QByteArray size = on || QByteArrayView(image.src) == "a.gif" ? QByteArray(image.size) : QByteArray();
        // No ALT here, since OptAlt is set to 0 for this run.
        const QByteArray newTag = "<IMG SRC=\"" + QByteArray(image.src) + '"' + size + " BORDER=\"0\">";
        pageText += tag + "\r\n";
        expected += newTag + "\r\n";
        // Has to come before the general case, because wide.svg has an empty size as well and
        // would get the line for unreadable files. With the option off, it and all the other
        // formats get the line used for a missing image.
        if (size.isEmpty() && on && QByteArrayView(image.src) == "wide.svg") {
            log += u"SVG に固有のサイズがないため、サイズは書き込みませんでした。\r\n"_qs;
        } else if (size.isEmpty()) {
            log += on ? u"画像として読めないファイルです（形式が不明か、ヘッダーが壊れています）。サイズは書き込みませんでした。\r\n"_qs
                      : u"Image File not found or enpty file. No size info written.\r\n"_qs;
        }
        // The reason for a missing size is logged ahead of the tag pair it belongs to.
        log += u"<<::"_qs + QString::fromLatin1(tag) + u"\r\n>>::" + QString::fromLatin1(newTag) + u"\r\n";
    }
    write(page(QStringLiteral("all.html")), pageText);

    Run r(m_site, {u"all.html"_qs});
    r.options.setValue(Option::ChkAllFormats, on ? 1 : 0);
    r.options.setValue(Option::OptAlt, 0);
    QVERIFY(r.run());
    QCOMPARE(r.host.log(), log);
    QCOMPARE(read(page(QStringLiteral("SorvaneOut/all.html"))), expected);
}

void TestAnalysisRun::flushesPerCommandNotPerFolder_data()
{
    QTest::addColumn<QString>("replace");
    QTest::newRow("into the output folders") << u"False"_qs;
    QTest::newRow("replacing the pages") << u"True"_qs;
}

// One command over many folders pays for as many flushes to disk as one over a single folder,
// and still writes every page.
void TestAnalysisRun::flushesPerCommandNotPerFolder()
{
    QFETCH(QString, replace);
    // Builds the given number of folders with two pages each, analyses them in one command, and
    // returns how many flushes that took, or -1 if it did not write every page.
    const auto flushesFor = [&](int folderCount) {
        QList<PageFolder> folders;
        for (int f = 0; f < folderCount; ++f) {
            // The count is part of the name, so the calls for 1 and for 10 folders share nothing:
            // 1-0 against 10-0 to 10-9.
            const QString folder = m_dir->filePath(u"%1-%2"_qs.arg(folderCount).arg(f));
            fixtures::write(folder + u"/a.gif", fixtures::gif(32, 16));
            fixtures::write(folder + u"/p.html", Tag + "\n");
            fixtures::write(folder + u"/q.html", Tag + Tag + "\n");
            folders.append({folder, {u"p.html"_qs, u"q.html"_qs}});
        }
        OptionSet options;
        RecordingJobHost host;
        QString outDir = u"SorvaneOut"_qs;
        // The counter runs on across commands, so only the difference belongs to this one.
        const int before = StagedWrites::flushesSoFar();
        const PageFolderOutcome outcome = analysePageFolders(options, host, folders, outDir, replace, {}, 2);
        const int flushes = StagedWrites::flushesSoFar() - before;
        // Two pages per folder must be written, 20 for ten folders, so that saving flushes by
        // skipping pages cannot pass.
        if (!outcome.result.finished() || outcome.tally.written != 2 * folderCount || outcome.tally.failed != 0)
            return -1;
        return flushes;
    };
    const int one = flushesFor(1);
    // Rules out both -1 and a count of zero, either of which could make the comparison below hold
    // for no good reason.
    QVERIFY(one > 0);
    QCOMPARE(flushesFor(10), one);
}

// Runs the tests without creating an application object. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestAnalysisRun)
#include "TestAnalysisRun.moc"
