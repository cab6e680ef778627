// The threads the jobs do their pages on, and jobs stopped half way.

#include "common/FileDigests.h"
#include "common/ImageFixtures.h"
#include "common/RecordingJobHost.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/AnalysisRun.h"
#include "analyze/CheckRun.h"
#include "analyze/ImageSizes.h"
#include "analyze/PageFolderRuns.h"
#include "analyze/PagePipeline.h"
#include "analyze/PageTree.h"
#include "core/WorkerPool.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <set>

using namespace sorvane;

namespace {

// Asks the job to stop once it has logged the header of that many pages.
class StoppingHost : public RecordingJobHost
{
public:
    using RecordingJobHost::RecordingJobHost;
    int stopAfter = -1;
    bool cancelRequested() const override
    {
        return stopAfter >= 0 && (log().count(u"\r\nFile: ") >= stopAfter || progressValue() >= 2 * stopAfter);
    }
};

void writePages(const QString &folder, int pages)
{
    QVERIFY(QDir().mkpath(folder));
    QFile gif(folder + u"/a.gif");
    QVERIFY(gif.open(QIODevice::WriteOnly));
    gif.write(fixtures::gif(32, 16));
    for (int i = 0; i < pages; ++i) {
        QFile page(folder + QStringLiteral("/p%1.html").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>\r\n<img src=\"a.gif\">\r\n<p>text</p>\r\n<IMG SRC=\"a.gif\" ALT=\"x\">\r\n</body></html>\r\n");
    }
}

// Tells each message in the log, so that the order of the two is seen.
class TellingHost : public StoppingHost, private Prompter
{
public:
    Prompter &prompter() override { return *this; }

private:
    Answer ask(const Prompt &prompt) override
    {
        appendLog(u"[" + prompt.text + u"]\r\n");
        return prompt.defaultButton;
    }
};

QStringList pageNames(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

} // namespace

class TestWorkers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tasksThatWaitOnEachOtherAllRun_data();
    void tasksThatWaitOnEachOtherAllRun();
    void threadsAreKeptForTheNextTasks();
    void qtGlobalPoolStaysFreeWhileThePipelineWaits();
    void stoppedRunChangesNothing_data();
    void stoppedRunChangesNothing();
    void stoppedFolderRunsChangeNothing_data();
    void stoppedFolderRunsChangeNothing();
    void stoppedCheckEndsEarly();
    void folderRunsReadAsOneAfterAnother_data();
    void folderRunsReadAsOneAfterAnother();
    void threadsStartInFoldersOfTheirOwn_data();
    void threadsStartInFoldersOfTheirOwn();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWorkers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestWorkers::tasksThatWaitOnEachOtherAllRun_data()
{
    QTest::addColumn<int>("tasks");
    QTest::newRow("one") << 1;
    QTest::newRow("as many as the cores") << QThread::idealThreadCount();
    QTest::newRow("far more than the cores") << 64;
}

void TestWorkers::tasksThatWaitOnEachOtherAllRun()
{
    // Each task waits until every other has started: a pool that queued one behind the others
    // would never return.
    QFETCH(int, tasks);
    WorkerPool pool;
    std::latch allStarted(tasks);
    std::atomic<int> done = 0;
    for (int i = 0; i < tasks; ++i) {
        pool.start([&] {
            allStarted.arrive_and_wait();
            ++done;
        });
    }
    int waited = 0;
    pool.waitForAll([&] { ++waited; });
    QCOMPARE(done.load(), tasks);
    QCOMPARE(pool.threadCount(), tasks);
}

void TestWorkers::threadsAreKeptForTheNextTasks()
{
    WorkerPool pool;
    std::atomic<int> done = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i)
            pool.start([&] { ++done; });
        pool.waitForAll();
    }
    QCOMPARE(done.load(), 12);
    QVERIFY(pool.threadCount() <= 4);
}

void TestWorkers::qtGlobalPoolStaysFreeWhileThePipelineWaits()
{
    // The pipeline's threads run ahead of the pages taken and then wait; Qt draws on its global
    // pool meanwhile (the raster painter), which must have a thread for it.
    const QString folder = m_dir->filePath(QStringLiteral("pages"));
    writePages(folder, 400);
    const QStringList names = pageNames(folder);
    const int threads = std::max(QThreadPool::globalInstance()->maxThreadCount(), QThread::idealThreadCount()) + 2;
    OptionSet options;
    RecordingJobHost host;
    ImageSizes sizes;
    const PageJob job{folder, m_dir->filePath(QStringLiteral("out")), options.alignAttr(), false, false, nullptr};
    QVERIFY(QDir().mkpath(job.outputFolder));
    WorkerPool workers;
    {
        PagePipeline pipeline(workers, folder, names, threads, [&](JobLog &log) {
            return std::make_unique<PageWork>(options, log, job, &sizes);
        });
        PagePipeline::Done first = pipeline.takeNext([] {});
        QCOMPARE(first.outcome.state, PageOutcome::State::Ready);
        QFile::remove(first.outcome.pageTemporary);
        QTest::qWait(100); // the threads are waiting now, a few pages each ahead
        std::atomic<bool> ran = false;
        QThreadPool::globalInstance()->start([&] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ran.load(), 5000);
        pipeline.finish([] {});
    }
    // The pages done ahead and never taken leave no file behind.
    QDirIterator it(job.outputFolder, QDir::Files | QDir::Hidden);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
}

void TestWorkers::stoppedRunChangesNothing_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("one thread, into the output folder") << 1 << false << 20;
    QTest::newRow("one thread, replacing") << 1 << true << 20;
    QTest::newRow("eight threads, into the output folder") << 8 << false << 40;
    QTest::newRow("eight threads, replacing") << 8 << true << 40;
    QTest::newRow("before the first page") << 8 << true << 0;
}

void TestWorkers::stoppedRunChangesNothing()
{
    QFETCH(int, jobs);
    QFETCH(bool, replacing);
    QFETCH(int, stopAfter);
    const QString folder = m_dir->filePath(QStringLiteral("pages"));
    writePages(folder, 100);
    const QMap<QString, QByteArray> before = fixtures::digests(folder);
    OptionSet options;
    StoppingHost host(folder, pageNames(folder));
    host.stopAfter = stopAfter;
    QString outDir = QStringLiteral("SorvaneOut");
    const QString replace = replacing ? QStringLiteral("True") : QStringLiteral("False");
    AnalysisRun run(options, host, outDir, replace);
    run.setJobs(jobs);
    QVERIFY(!run.run().finished());
    QVERIFY(run.wasCancelled());
    QCOMPARE(run.pagesDone(), stopAfter);
    QCOMPARE(run.tally().written, 0);
    QVERIFY2(host.log().endsWith(AnalysisMessages::cancelled(stopAfter, 100)), qPrintable(host.log().right(300)));
    // Every page as it was; the output folder is there, empty: no page, no copy, no temporary.
    QCOMPARE(fixtures::digests(folder).keys(), before.keys());
    QCOMPARE(fixtures::digests(folder), before);
    QVERIFY(QFileInfo(folder + u"/SorvaneOut").isDir());
}

void TestWorkers::stoppedFolderRunsChangeNothing_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("replacing");
    QTest::newRow("four threads, replacing") << 4 << true;
    QTest::newRow("eight threads, replacing") << 8 << true;
    QTest::newRow("eight threads, into the output folders") << 8 << false;
}

// The later folders' pages are done ahead, on threads of their own: a stop drops them all.
void TestWorkers::stoppedFolderRunsChangeNothing()
{
    QFETCH(int, jobs);
    QFETCH(bool, replacing);
    const QString root = m_dir->filePath(QStringLiteral("site"));
    for (int i = 0; i < 5; ++i)
        writePages(root + QStringLiteral("/f%1").arg(i), 30);
    const QMap<QString, QByteArray> before = fixtures::digests(root);
    OptionSet options;
    StoppingHost host;
    host.stopAfter = 75; // half way through the third folder
    QString outDir = QStringLiteral("SorvaneOut");
    const QList<PageFolder> folders = collectPages({root}, outDir);
    QCOMPARE(folders.size(), 5);
    const PageFolderOutcome outcome = analysePageFolders(options, host, folders, outDir,
                                                         replacing ? QStringLiteral("True") : QStringLiteral("False"), {}, jobs);
    QVERIFY(outcome.result.cancelled());
    QCOMPARE(outcome.tally.written, 0);
    QVERIFY2(host.log().endsWith(AnalysisMessages::cancelled(75, 150)), qPrintable(host.log().right(300)));
    QVERIFY(!host.log().contains(QStringLiteral("フォルダ: ") + root + u"/f3"));
    // No page, copy or temporary anywhere, the later folders' included.
    QCOMPARE(fixtures::digests(root), before);
}

void TestWorkers::stoppedCheckEndsEarly()
{
    const QString folder = m_dir->filePath(QStringLiteral("pages"));
    writePages(folder, 200);
    OptionSet options;
    StoppingHost host(folder, pageNames(folder));
    host.stopAfter = 50; // the check moves the bar one step a page
    CheckRun(options, host, QString()).run();
    QVERIFY2(host.log().endsWith(AnalysisMessages::cancelled(100, 200)), qPrintable(host.log().right(300)));
}

void TestWorkers::folderRunsReadAsOneAfterAnother_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<QList<int>>("pages"); // of each folder
    QTest::addColumn<int>("stopAfter");    // pages, or -1 for none
    const QList<int> small{1, 2, 3, 4, 1, 2, 3};
    // Worked on at once by threads of their own, the large one still going when the others end.
    const QList<int> oneLarge{3, 40, 5, 60, 400, 1, 200};
    QTest::newRow("two threads") << 2 << false << small << -1;
    QTest::newRow("eight threads") << 8 << false << small << -1;
    QTest::newRow("eight threads, replacing") << 8 << true << small << -1;
    QTest::newRow("eight threads, folders at once, one large") << 8 << false << oneLarge << -1;
    QTest::newRow("eight threads, replacing, folders at once, one large") << 8 << true << oneLarge << -1;
    QTest::newRow("eight threads, stopped half way through the large one") << 8 << false << oneLarge << 300;
    QTest::newRow("eight threads, replacing, stopped half way through the large one") << 8 << true << oneLarge << 300;
}

// The folders' pages go through the threads together, the next folders' runs readied while
// one's last pages are done: the log, its messages and the files are those of one run after
// another, a run that a message ends before its pages included, and so is a stop.
void TestWorkers::folderRunsReadAsOneAfterAnother()
{
    QFETCH(int, jobs);
    QFETCH(bool, replacing);
    QFETCH(QList<int>, pages);
    QFETCH(int, stopAfter);
    const QString root = m_dir->filePath(QStringLiteral("site"));
    const auto run = [&](int threads) {
        QDir(root).removeRecursively();
        for (qsizetype i = 0; i < pages.size(); ++i)
            writePages(root + QStringLiteral("/f%1").arg(i), pages.at(i));
        // Its record of originals cannot be read: the run of that folder ends with a message.
        [&] { QVERIFY(QDir().mkpath(root + u"/f2/SorvaneOut/.sorvane-originals")); }();
        OptionSet options;
        TellingHost host;
        host.stopAfter = stopAfter;
        QString outDir = QStringLiteral("SorvaneOut");
        const QList<PageFolder> folders = collectPages({root}, outDir);
        const PageFolderOutcome outcome =
            analysePageFolders(options, host, folders, outDir, replacing ? QStringLiteral("True") : QStringLiteral("False"),
                               {}, threads);
        // The records of originals as they read but for the time each original was placed.
        QMap<QString, QByteArray> files = fixtures::digests(root);
        for (auto it = files.begin(); it != files.end();) {
            if (!it.key().endsWith(QLatin1String(".sorvane-originals"))) {
                ++it;
                continue;
            }
            QFile record(root + u'/' + it.key());
            [&] { QVERIFY(record.open(QIODevice::ReadOnly)); }();
            QByteArray timeless;
            for (const QByteArray &line : record.readAll().split('\n')) {
                QList<QByteArray> fields = line.split('\t');
                if (fields.size() > 3)
                    fields.removeAt(3);
                timeless += fields.join('\t') + '\n';
            }
            it.value() = timeless;
            ++it;
        }
        return std::tuple{host.log(), files, outcome.tally.written, host.progressValue(), outcome.result.cancelled()};
    };
    const auto [oneLog, oneFiles, oneWritten, oneProgress, oneCancelled] = run(1);
    // The message stands in its folder's part of the log.
    const qsizetype message = oneLog.indexOf(u"\r\n[");
    QVERIFY2(message > oneLog.indexOf(QStringLiteral("フォルダ: ") + root + u"/f2")
                 && message < oneLog.indexOf(QStringLiteral("フォルダ: ") + root + u"/f3")
                 && oneLog.indexOf(u"\r\n[", message + 1) < 0,
             qPrintable(oneLog.left(2000)));
    QCOMPARE(oneCancelled, stopAfter >= 0);
    if (stopAfter >= 0) {
        int total = 0;
        for (const int count : std::as_const(pages))
            total += count;
        // The folder that a message ends moves the bar over its pages as if they were done.
        QVERIFY2(oneLog.endsWith(AnalysisMessages::cancelled(stopAfter - pages.at(2), total)), qPrintable(oneLog.right(300)));
        QCOMPARE(oneWritten, 0);
    }
    const auto [log, files, written, progress, cancelled] = run(jobs);
    QCOMPARE(log, oneLog);
    QCOMPARE(files, oneFiles);
    QCOMPARE(written, oneWritten);
    QCOMPARE(progress, oneProgress);
    QCOMPARE(cancelled, oneCancelled);
}

void TestWorkers::threadsStartInFoldersOfTheirOwn_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("folders");
    QTest::newRow("four threads, six folders") << 4 << 6;
    QTest::newRow("eight threads, ten folders") << 8 << 10;
    QTest::newRow("eight threads, as many folders") << 8 << 8;
}

// Threads that write into one folder wait on each other for its lock at every file: each starts
// in a folder no other thread is in. The first works made, one a thread at its first folder, are
// held until all the threads have asked for theirs, so that all are in their folders at once.
void TestWorkers::threadsStartInFoldersOfTheirOwn()
{
    QFETCH(int, threads);
    QFETCH(int, folders);
    constexpr int PagesEach = 12;
    OptionSet options;
    ImageSizes sizes;
    std::mutex mutex;
    std::condition_variable allAsked;
    QList<int> firstFolders; // the folders of the first works made, one a thread
    int worksMade = 0;
    std::vector<PageJob> jobs;
    for (int f = 0; f < folders; ++f) {
        const QString folder = m_dir->filePath(QStringLiteral("f%1").arg(f));
        writePages(folder, PagesEach);
        jobs.push_back({folder, folder + u"/out", options.alignAttr(), false, false, nullptr});
        QVERIFY(QDir().mkpath(jobs.back().outputFolder));
    }
    WorkerPool workers;
    {
        PagePipeline pipeline(workers, threads);
        for (int f = 0; f < folders; ++f) {
            pipeline.add(jobs[size_t(f)].folder, pageNames(jobs[size_t(f)].folder), [&, f](JobLog &log) {
                std::unique_lock lock(mutex);
                if (++worksMade <= threads) {
                    firstFolders.append(f);
                    if (worksMade == threads)
                        allAsked.notify_all();
                    // Bounded only so that a pipeline that never asks again fails instead of hanging.
                    allAsked.wait_for(lock, std::chrono::seconds(20), [&] { return worksMade >= threads; });
                }
                return std::make_unique<PageWork>(options, log, jobs[size_t(f)], &sizes);
            });
        }
        pipeline.close();
        // Handed back in page order all the same: each page's file is in its folder's output.
        for (int f = 0; f < folders; ++f) {
            for (int p = 0; p < PagesEach; ++p) {
                const PagePipeline::Done done = pipeline.takeNext([] {});
                QCOMPARE(done.outcome.state, PageOutcome::State::Ready);
                QCOMPARE(QFileInfo(done.outcome.pageTemporary).path(), jobs[size_t(f)].outputFolder);
                QFile::remove(done.outcome.pageTemporary);
            }
        }
        pipeline.finish([] {});
    }
    QCOMPARE(firstFolders.size(), threads);
    const std::set<int> distinct(firstFolders.cbegin(), firstFolders.cend());
    QCOMPARE(int(distinct.size()), threads);
}

QTEST_MAIN(TestWorkers)
#include "TestWorkers.moc"
