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
#include <latch>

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
    void stoppedFolderRunsChangeNothing();
    void stoppedCheckEndsEarly();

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

void TestWorkers::stoppedFolderRunsChangeNothing()
{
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
    const PageFolderOutcome outcome = analysePageFolders(options, host, folders, outDir, QStringLiteral("True"), {}, 4);
    QVERIFY(outcome.result.cancelled());
    QCOMPARE(outcome.tally.written, 0);
    QVERIFY2(host.log().endsWith(AnalysisMessages::cancelled(75, 150)), qPrintable(host.log().right(300)));
    QVERIFY(!host.log().contains(QStringLiteral("フォルダ: ") + root + u"/f3"));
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

QTEST_MAIN(TestWorkers)
#include "TestWorkers.moc"
