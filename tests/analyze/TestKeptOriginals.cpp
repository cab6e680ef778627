/*
 * Runs analysis and restore jobs on a small site in a temporary folder and checks which files they
 * write, keep, refuse or remove. init() lays out one image and one page afresh; the tests that run
 * a job then change files, times, the lock or the record by hand, start the job, and compare the
 * bytes on disk, the host's messages and the tally. What ties the steps together is SorvaneOut: a
 * replacing run keeps the original page there and notes it in .sorvane-originals, and later jobs
 * decide by that note. Preparing steps therefore depend on their order, for instance file times
 * before the first run.
 */
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"

#include "analyze/AnalysisRun.h"
#include "analyze/KeptOriginals.h"
#include "analyze/RestoreRun.h"
#include "core/FolderLock.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace sorvane;

namespace {

// Three expected contents of p.html: as init() writes it, after a run with the 32 x 16 a.gif, and
// after a run that takes the sizes anew from a 10 x 40 one. Whole files are compared with them, so
// a change to how tags are written has to be followed here.
const QByteArray Original("<p><img src=\"a.gif\"></p>\n");
const QByteArray Rewritten("<p><IMG SRC=\"a.gif\" WIDTH=\"32\" HEIGHT=\"16\" ALT=\"a.gif\" BORDER=\"0\"></p>\n");
const QByteArray Refreshed("<p><IMG SRC=\"a.gif\" WIDTH=\"10\" HEIGHT=\"40\" ALT=\"a.gif\" BORDER=\"0\"></p>\n");

// A host that can ask to stop, and that runs something each time the job waits.
class WaitingHost : public RecordingJobHost
{
public:
    bool cancelRequested() const override { return m_cancel; }
    void waitingForWork() override
    {
        ++waits;
        if (onWait)
            onWait(*this);
    }
    void cancel() { m_cancel = true; }

    int waits = 0;
    // Gets the host itself, so the callback can cancel the very run that is waiting. It is called
    // from inside run(), so what it captures must still be alive then.
    std::function<void(WaitingHost &)> onWait;

private:
    bool m_cancel = false;
};

// One analysis of p.html, with settings a test may change between construction and run(). The host
// outlives the job, so its log and questions can be read afterwards. A second Run on the same
// folder stands for a later start of the program and shares with the first only what is on disk.
struct Run {
    OptionSet options;
    WaitingHost host;
    QString outDir = QStringLiteral("SorvaneOut");
    QString replace = QStringLiteral("True");
    bool wait = true;
    AnalysisTally counted;

    explicit Run(const QString &folder, bool replacing = true)
    {
        host.setSelection(folder, {u"p.html"_qs}, {true});
        replace = replacing ? u"True"_qs : u"False"_qs;
    }
    bool run()
    {
        AnalysisRun job(options, host, outDir, replace);
        job.setJobs(1);
        job.setWaitForLocks(wait);
        const bool wentToEnd = job.run().finished();
        // Copied out because the job ends with this function.
        counted = job.tally();
        return wentToEnd;
    }
};

// Sets access and modification time to the same whole second, so that lastModified() can be
// compared with the plain number. A failed QCOMPARE leaves only this helper: the test is marked as
// failed, but the caller goes on with its next line.
void setTime(const QString &path, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

// Qt Test calls init() before each test function and, where there is a _data function, before each
// of its rows, so no row sees the files of another.
class TestKeptOriginals : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lockedFolder_data();
    void lockedFolder();
    void whatMayBeOverwritten_data();
    void whatMayBeOverwritten();
    void recordSurvivesItsOwnFormat();
    void leftTemporariesRemoved();
    void restore_data();
    void restore();
    void unreadableRecordStopsTheFolder();

private:
    QString page(const QString &name) const { return m_site + u'/' + name; }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_site;
};

void TestKeptOriginals::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which deletes what the last
    // row left. The site is a subfolder that is not made here; fixtures::write has to create it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_site = m_dir->filePath(QStringLiteral("site"));
    fixtures::write(page(u"a.gif"_qs), fixtures::gif(32, 16));
    fixtures::write(page(u"p.html"_qs), Original);
}

// Another run holds the output folder: this one refuses, waits until it is asked to stop, or
// waits until the folder is free and then writes.
void TestKeptOriginals::lockedFolder_data()
{
    QTest::addColumn<bool>("wait");
    QTest::addColumn<bool>("cancel"); // else the other run lets go while this one waits
    // Stands for three expectations at once: run() returns it, the page is Rewritten instead of
    // Original, and the copy in SorvaneOut exists.
    QTest::addColumn<bool>("wentToEnd");
    QTest::addColumn<QString>("said");
    QTest::newRow("--no-wait refuses at once") << false << false << false
                                               << u"別の実行がこのフォルダを使っているため、実行しませんでした: "_qs;
    QTest::newRow("waits, then is stopped") << true << true << false << u"待つのを取りやめたため、何も書き込みませんでした。"_qs;
    QTest::newRow("waits, then writes") << true << false << true << u"別の実行がこのフォルダを使っているため、終わるのを待っています: "_qs;
}

void TestKeptOriginals::lockedFolder()
{
    QFETCH(bool, wait);
    QFETCH(bool, cancel);
    QFETCH(bool, wentToEnd);
    QFETCH(QString, said);
    QVERIFY(QDir().mkpath(page(u"SorvaneOut"_qs)));
    // On the heap, so that the callback below can let go of the lock in the middle of the run by
    // destroying it. The folder is made first because init() leaves the site without one.
    auto other = std::make_unique<FolderLock>(FolderLock::tryTake(page(u"SorvaneOut"_qs), FolderLock::Kind::LockFile));
    QCOMPARE(other->state(), FolderLock::State::Held);

    Run r(m_site);
    r.wait = wait;
    // If the run waits more than once, a second reset() on the empty pointer does nothing. In the
    // --no-wait row a wait would free the folder, the run could then go on, and the check on
    // wentToEnd would catch it.
    r.host.onWait = [&](WaitingHost &host) {
        if (cancel)
            host.cancel();
        else
            other.reset();
    };
    QCOMPARE(r.run(), wentToEnd);
    // The message may come as a log line or as a text put to the user; both are joined, so a row
    // need not say which.
    const QString shown = r.host.log() + r.host.scripted().askedTexts().join(u'\n');
    QVERIFY2(shown.contains(said), qPrintable(shown));
    QCOMPARE(fixtures::read(page(u"p.html"_qs)), wentToEnd ? Rewritten : Original);
    QCOMPARE(QFile::exists(page(u"SorvaneOut/p.html"_qs)), wentToEnd);
}

// What the program recorded decides what a run writes over, never the files' times.
void TestKeptOriginals::whatMayBeOverwritten_data()
{
    // Read as key words by whatMayBeOverwritten(): "replace, clone, change image" does three
    // steps, in the fixed order of the ifs there. The two unrecorded values are compared as a
    // whole.
    QTest::addColumn<QString>("before"); // what was done to the site before the run
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("copy");
    // 1 in the two rows where a file in SorvaneOut blocks the write, 0 in the others, where
    // nothing stands in the way.
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("said");
    QTest::newRow("cloned site, image changed, sizes refreshed")
        << "replace, clone, change image" << true << Refreshed << Original << 0 << u"控えは上書きせずにそのままにしました"_qs;
    // A run that does not replace puts its result at SorvaneOut/p.html, just where the replacing
    // run kept the original, so writing it would lose that original.
    QTest::newRow("normal run after a replacing run")
        << "replace" << false << Rewritten << Original << 1 << u"置き換えで控えた元のページのため、上書きしませんでした"_qs;
    QTest::newRow("unrecorded copy of the page (a run killed before its record)")
        << "unrecorded copy" << true << Rewritten << Original << 0 << u"元のページの控えとして記録しました"_qs;
    QTest::newRow("unrecorded file of the user, older than the page")
        << "unrecorded other" << true << Original << QByteArray("mine") << 1 << u"記録していないファイルがあるため"_qs;
    // Nothing left to change: no copy is made of what is no original.
    QTest::newRow("recorded copy removed by the user")
        << "replace, remove copy" << true << Rewritten << QByteArray() << 0 << u"ページとその控えはそのままにしました"_qs;
}

void TestKeptOriginals::whatMayBeOverwritten()
{
    QFETCH(QString, before);
    QFETCH(bool, replacing);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, copy);
    QFETCH(int, failed);
    QFETCH(QString, said);
    // The fetched column page hides the method of the same name, hence this->page(...) throughout
    // this function.
    const QString copyPath = this->page(u"SorvaneOut/p.html"_qs);
    Run r(m_site, replacing);
    if (before.startsWith(u"replace")) {
        // A replacing run whatever the row asks of r: it leaves Rewritten in the page and Original
        // in the recorded copy.
        Run first(m_site);
        QVERIFY(first.run());
        QCOMPARE(fixtures::read(copyPath), Original);
    }
    if (before.contains(u"clone")) {
        // A clone gives every file the time it was checked out: the copy is newer than the page.
        setTime(this->page(u"p.html"_qs), 1500000000);
        setTime(copyPath, 1600000000);
    }
    if (before.contains(u"change image")) {
        fixtures::write(this->page(u"a.gif"_qs), fixtures::gif(10, 40));
        // Set only for r: the first run already wrote 32 x 16 into the tag, and this row expects
        // the second to put 10 x 40 in their place.
        r.options.setValue(Option::ChkSizeRefresh, 1);
    }
    if (before.contains(u"remove copy"))
        QVERIFY(QFile::remove(copyPath));
    if (before == u"unrecorded copy")
        fixtures::write(copyPath, Original);
    if (before == u"unrecorded other") {
        fixtures::write(copyPath, "mine");
        // Older than the page, which init() has just written, so a rule that went by times could
        // take this file for something to write over.
        setTime(copyPath, 1300000000);
    }
    r.run();
    QVERIFY2(r.host.log().contains(said), qPrintable(r.host.log()));
    QCOMPARE(fixtures::read(this->page(u"p.html"_qs)), page);
    QCOMPARE(fixtures::read(copyPath), copy);
    QCOMPARE(r.counted.failed, failed);
    // Whatever the program kept as an original is in its record, with the right bytes.
    const Result<KeptOriginals> kept = KeptOriginals::load(this->page(u"SorvaneOut"_qs));
    QVERIFY(kept.ok());
    // Leaves out the rows whose copy is missing or is the user's file, and the run that does not
    // replace. In the first row the entry's hash is that of Original while its rewrites include
    // that of Refreshed, so the record has followed the second rewrite too.
    if (!copy.isEmpty() && copy != "mine" && replacing) {
        QVERIFY(kept->find(u"p.html"_qs));
        QCOMPARE(kept->find(u"p.html"_qs)->hash, contentHash(copy));
        QVERIFY(kept->find(u"p.html"_qs)->rewrites.contains(contentHash(page)));
    }
}

void TestKeptOriginals::recordSurvivesItsOwnFormat()
{
    KeptOriginals kept;
    // Blank, tab, percent, line break, comma and a letter past ASCII: characters that a text
    // record may use itself or has to encode.
    const QString odd = QString::fromUtf8("a b\t%c\nd,é.html");
    // The values are size, hash, time placed and the hashes of the rewrites. addRewrite() has to
    // append to the last: the list is compared in order, y before z.
    kept.record(odd, {12, contentHash("x"), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), {contentHash("y")}});
    kept.addRewrite(odd, contentHash("z"));
    fixtures::write(m_site + u"/out/.sorvane-originals", kept.serialized());
    const Result<KeptOriginals> back = KeptOriginals::load(m_site + u"/out");
    QVERIFY(back.ok());
    QCOMPARE(back->names(), QStringList{odd});
    QCOMPARE(back->find(odd)->size, 12);
    QCOMPARE(back->find(odd)->rewrites, (QList<QByteArray>{contentHash("y"), contentHash("z")}));
    QCOMPARE(back->find(odd)->placed, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    // Something else under the name is no record: a run leaves the folder alone.
    fixtures::write(m_site + u"/out/.sorvane-originals", "p.html\tjunk\n");
    QVERIFY(KeptOriginals::load(m_site + u"/out").failed());
}

// A run that holds a folder removes what a killed run left there under the temporary names, and
// nothing else.
void TestKeptOriginals::leftTemporariesRemoved()
{
    // The names that go are .sv- and exactly six ASCII letters or digits. So a1B2c3 goes, while
    // a1B2c (five), a1B2c34 (seven) and a1B2c! (six, but one is neither letter nor digit) stay.
    const QStringList left{u".sv-a1B2c3"_qs, u".sv-ZZZZZZ"_qs, u"SorvaneOut/.sv-000000"_qs};
    const QStringList kept{u".sv-a1B2c"_qs, u".sv-a1B2c34"_qs, u"x.sv-a1B2c3"_qs, u".sv-a1B2c!"_qs, u".sv-"_qs,
                           u"SorvaneOut/.sv-kept.html"_qs};
    for (const QString &name : left + kept)
        fixtures::write(page(name), "left");
    // The endings folder and link01 are six fitting characters each, so only the kind of entry
    // keeps these two: a directory and a symbolic link are not removed.
    QVERIFY(QDir().mkpath(page(u".sv-folder"_qs)));
    QVERIFY(QFile::link(page(u"p.html"_qs), page(u".sv-link01"_qs)));
    Run r(m_site);
    QVERIFY(r.run());
    for (const QString &name : left)
        QVERIFY2(!QFile::exists(page(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFile::exists(page(name)), qPrintable(name));
    QVERIFY(QFileInfo(page(u".sv-folder"_qs)).isDir());
    // Asks about the link itself; exists() would follow it to p.html.
    QVERIFY(QFileInfo(page(u".sv-link01"_qs)).isSymLink());
    // Counted per folder: two of the names in left lie in the site, one in SorvaneOut.
    QVERIFY(r.host.log().contains(u"中断された実行が残した一時ファイルを 2 個消しました: "_qs + m_site));
    QVERIFY(r.host.log().contains(u"中断された実行が残した一時ファイルを 1 個消しました: "_qs + page(u"SorvaneOut"_qs)));
}

// Only a page that is still the program's rewrite goes back without a question.
void TestKeptOriginals::restore_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("dryRun");
    // Chosen to show whether the answer counts: the untouched rewrite goes back although the
    // answer would be No, and a changed copy or a missing record stops the restore although it
    // would be Yes.
    QTest::addColumn<int>("answer"); // to the question about a changed page
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("copyLeft");
    QTest::addColumn<QString>("said");
    const int no = int(Answer::No);
    const int yes = int(Answer::Yes);
    QTest::newRow("the program's rewrite") << "" << false << no << Original << false << u"元に戻しました: "_qs;
    QTest::newRow("dry run") << "" << true << no << Rewritten << true << u"元に戻します: "_qs;
    QTest::newRow("already the original") << "original" << false << no << Original << false
                                          << u"すでに元の内容のため、控えを片付けました"_qs;
    QTest::newRow("changed since, kept") << "changed" << false << no << QByteArray("edited") << true
                                         << u"変更されているため、戻しませんでした"_qs;
    QTest::newRow("changed since, put back when asked")
        << "changed" << false << yes << Original << false << u"元に戻しました: "_qs;
    QTest::newRow("copy changed since") << "copy changed" << false << yes << Rewritten << true
                                        << u"控えが記録したときと違う内容のため"_qs;
    QTest::newRow("nothing recorded") << "no record" << false << yes << Rewritten << true
                                      << u"元のページの控えの記録がありません"_qs;
}

void TestKeptOriginals::restore()
{
    QFETCH(QString, before);
    QFETCH(bool, dryRun);
    QFETCH(int, answer);
    QFETCH(QByteArray, page);
    QFETCH(bool, copyLeft);
    QFETCH(QString, said);
    const QString copyPath = this->page(u"SorvaneOut/p.html"_qs);
    // Has to come before the first run, because the copy takes over the page's time then; the
    // check at the end expects that time on the restored page.
    setTime(this->page(u"p.html"_qs), 1500000000);
    Run first(m_site);
    QVERIFY(first.run());
    if (before == u"original")
        fixtures::write(this->page(u"p.html"_qs), Original);
    if (before == u"changed")
        fixtures::write(this->page(u"p.html"_qs), "edited");
    if (before == u"copy changed")
        fixtures::write(copyPath, "other");
    if (before == u"no record")
        QVERIFY(QFile::remove(this->page(u"SorvaneOut/.sorvane-originals"_qs)));

    WaitingHost host;
    host.scripted().queue(Answer(answer));
    RestoreRun run(host, u"SorvaneOut"_qs);
    run.setDryRun(dryRun);
    // Declining a page does not stop the job: run() has to finish in each row, also where the page
    // stays as it is.
    QVERIFY(run.run({{m_site, {u"p.html"_qs}, false}}).finished());
    QVERIFY2(host.log().contains(said), qPrintable(host.log()));
    QCOMPARE(fixtures::read(this->page(u"p.html"_qs)), page);
    QCOMPARE(QFile::exists(copyPath), copyLeft);
    if (page == Original && !dryRun) {
        // The page gets back the time it had, which its copy kept.
        if (before != u"original")
            QCOMPARE(QFileInfo(this->page(u"p.html"_qs)).lastModified().toSecsSinceEpoch(), 1500000000);
        // Once the page holds its original again, its copy and its entry in the record are both
        // gone.
        const Result<KeptOriginals> kept = KeptOriginals::load(this->page(u"SorvaneOut"_qs));
        QVERIFY(kept.ok() && !kept->find(u"p.html"_qs));
    }
}

// A record the program cannot read decides nothing: the analysis stops with a message before
// writing, and the restore leaves that folder's pages as they are.
void TestKeptOriginals::unreadableRecordStopsTheFolder()
{
    const QString record = page(u"SorvaneOut/.sorvane-originals"_qs);
    fixtures::write(record, "not a record\n");
    const QString said = u"元のページの控えの記録を読めないため、このフォルダには何も書き込みませんでした: "_qs;

    Run analysis(m_site);
    QVERIFY(!analysis.run());
    // Exactly one message, put to the user through the host, and it names the record file.
    QCOMPARE(analysis.host.scripted().askedTexts().size(), 1);
    QVERIFY2(analysis.host.scripted().askedTexts().first().startsWith(said + record),
             qPrintable(analysis.host.scripted().askedTexts().first()));
    QCOMPARE(fixtures::read(page(u"p.html"_qs)), Original);
    QVERIFY(!QFile::exists(page(u"SorvaneOut/p.html"_qs)));

    WaitingHost host;
    RestoreRun restore(host, u"SorvaneOut"_qs);
    const JobResult restored = restore.run({{m_site, {u"p.html"_qs}, false}});
    // Unlike the analysis, the restore goes to its end and counts the page as refused.
    QVERIFY(restored.finished());
    QCOMPARE(restore.tally().refused, 1);
    QCOMPARE(host.scripted().askedTexts().size(), 1);
    QVERIFY(host.scripted().askedTexts().first().startsWith(said + record));
    QCOMPARE(fixtures::read(page(u"p.html"_qs)), Original);
    // The unreadable record itself has to stay as well, byte for byte.
    QCOMPARE(fixtures::read(record), QByteArray("not a record\n"));
}

// Runs the tests without an application object. The moc output is included below because the
// Q_OBJECT class is defined in this .cpp; without it the meta-object would be missing at link
// time.
QTEST_APPLESS_MAIN(TestKeptOriginals)
#include "TestKeptOriginals.moc"
