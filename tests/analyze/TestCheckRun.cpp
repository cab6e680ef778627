/*
 * Runs the check over a small site in a temporary folder and compares its whole log, its number of
 * findings and the messages it asks with each row's expectation. initTestCase writes the site once
 * for all rows; options and host are made anew for each, so rows share nothing but the files. The
 * log is compared character by character, so a changed wording, count or line end fails here.
 */
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "analyze/CheckRun.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

class TestCheckRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();

private:
    QTemporaryDir m_dir;
};

void TestCheckRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    fixtures::write(m_dir.filePath(u"a.gif"_qs), fixtures::gif(32, 16));
    // The IMG tag opens the second line, which the expected place 2:1 depends on.
    fixtures::write(m_dir.filePath(u"p.html"_qs), "<p>\r\n<img src=\"a.gif\">\r\n");
    fixtures::write(m_dir.filePath(u"sub/Q.HTM"_qs), "<img src=\"../none.gif\">\n");
    // Its image is missing too, so a run that entered this folder would log one more finding.
    fixtures::write(m_dir.filePath(u"SorvaneOut/p.html"_qs), "<img src=\"none.gif\">\n");
    fixtures::write(m_dir.filePath(u"notes.txt"_qs), "<img src=\"a.gif\">\n");
}

void TestCheckRun::pages_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<bool>>("selected");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("found");

    const QString pLine = u"p.html:2:1: missing-size: WIDTH と HEIGHT がありません (画像は 32×16)\r\n"_qs;
    const QStringList entries{u"notes.txt"_qs, u"p.html"_qs};
    QTest::newRow("the selected pages, others logged as no page")
        << entries << QList<bool>{true, true} << false
        << u"notes.txt: Unknown HTML. Skipped...\r\n"_qs + pLine
               + u"\r\n見つかったもの: 1 件。1 ページ、1 個の IMG タグを調べました: missing-size 1, stale-size 0, "
                 u"missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0\r\n"
        << 1;
    // The missing size is placed at the tag, 2:1, but the missing image at the SRC value: <img
    // src=" takes ten characters, so the value begins in column 11.
    QTest::newRow("none selected: the folder tree, output folders left out")
        << entries << QList<bool>{false, false} << true
        << pLine + u"sub/Q.HTM:1:11: missing-image: 画像がありません: none.gif\r\n\r\n見つかったもの: 2 件。2 ページ、2 個の IMG タグを調べました: missing-size 1, stale-size 0, "
                 u"missing-image 1, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0\r\n"
        << 2;
    // Nothing is left to check, so the log has not even a summary; -1 stands for a run that did
    // not finish.
    QTest::newRow("none selected without subfolders") << entries << QList<bool>{false, false} << false << QString() << -1;
}

void TestCheckRun::pages()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<bool>, selected);
    QFETCH(bool, subFolders);
    QFETCH(QString, log);
    QFETCH(int, found);
    OptionSet options;
    options.setValue(Option::ChkSubFolders, subFolders ? 1 : 0);
    RecordingJobHost host;
    host.setSelection(m_dir.path(), entries, selected);
    // No expected log contains this text, so the run has to drop the old log, even when it ends
    // without checking a page.
    host.setLog(u"earlier"_qs);
    const JobResult checked = CheckRun(options, host, {}).run();
    // Mapping an unfinished run to -1 keeps it apart from a finished one with 0 findings.
    QCOMPARE(checked.finished() ? checked.findings : -1, found);
    QCOMPARE(host.log(), log);
    // A message is expected only in the unfinished case; the other rows must ask nothing.
    QCOMPARE(host.scripted().askedTexts(),
             found < 0 ? QStringList{u"有効な出力ファイルの数が０です。やり直してください。"_qs} : QStringList());
}

QTEST_GUILESS_MAIN(TestCheckRun)
#include "TestCheckRun.moc"
