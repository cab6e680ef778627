// `sorvane-cli analyze` as a script or a user at a terminal meets it: its status, its last line,
// what it refuses, and what it lets through to a terminal.
#include "common/ImageFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tag is lower case and carries no size, so a test can tell a rewritten page by an upper-case
// WIDTH or IMG in its bytes.
const QByteArray Tag("<img src=\"a.gif\">");

// One finished run of the command. A status of -1 means there was no normal exit, and log holds
// standard error alone.
struct Result {
    int status = -1;
    QString log;
    // Trimming comes first because the log ends in a newline, which would otherwise make the last
    // piece empty. An empty log gives an empty string, since split still returns one element.
    QString lastLine() const { return log.trimmed().split(u'\n').last(); }
};

// Runs the command to its end with folder as its working directory, so relative paths in args and
// in the log are relative to that folder. Standard input is the null device, so a read from it
// ends at once instead of waiting for a user.
Result runCli(const QStringList &args, const QString &folder)
{
    QProcess cli;
    cli.setWorkingDirectory(folder);
    cli.setStandardInputFile(QProcess::nullDevice());
    cli.start(QStringLiteral(SORVANE_CLI), QStringList{u"analyze"_qs} + args);
    // False here means a timeout or a command that never started. The limit also turns a hang,
    // such as a blocking open of a FIFO nobody writes to, into a failed comparison: the child is
    // killed, waited for, and reported as -1.
    if (!cli.waitForFinished(20000)) {
        cli.kill();
        cli.waitForFinished();
        return {};
    }
    // exitCode() means something only after a normal exit, so a crash is mapped to -1, which no
    // test expects.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1, QString::fromUtf8(cli.readAllStandardError())};
}

// Builds the exact closing line the command must print, in the order written, unchanged, failed.
// Each arg() fills the lowest marker left, so the order of the calls matters: summary(1, 0, 1)
// puts 1, 0 and 1 into %1, %2 and %3.
QString summary(int written, int unchanged, int failed)
{
    return QStringLiteral("書き込んだページ: %1 件、変更のなかったページ: %2 件、失敗したページ: %3 件")
        .arg(written)
        .arg(unchanged)
        .arg(failed);
}

} // namespace

class TestAnalyzeCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void statusAndLastLine_data();
    void statusAndLastLine();
    void jobsMustBeACount_data();
    void jobsMustBeACount();
    void settingsThatIsNotAFile();
    void outputAboveThePagesIsRefused();
    void controlCharactersAreEscapedOnATerminal();
    void fullDisk();
    void folderTreeIsEachFolderSelected_data();
    void folderTreeIsEachFolderSelected();
    void failedPlacingInOneFolderOfSeveral_data();
    void failedPlacingInOneFolderOfSeveral();
    void namesNotUtf8_data();
    void namesNotUtf8();
    void twoPagesToOneOutput_data();
    void twoPagesToOneOutput();

private:
    // Without a name this gives the site folder itself, which is the working directory for most of
    // the simpler tests.
    QString site(const QString &name = {}) const { return m_dir->filePath(u"site/"_qs + name); }

    // Replaced by init(); the assignment destroys the previous QTemporaryDir, which removes its
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and again before each data row, so no row sees a
// SorvaneOut folder left by an earlier one. The site folder sits one level below the temporary
// folder, which leaves room for tests that need something above the pages.
void TestAnalyzeCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    fixtures::write(site(QStringLiteral("a.gif")), fixtures::gif(32, 16));
    fixtures::write(site(QStringLiteral("a.html")), Tag + "\n");
    fixtures::write(site(QStringLiteral("b.html")), Tag + "\n");
    fixtures::write(site(QStringLiteral("plain.html")), "<p>no images</p>\n");
}

void TestAnalyzeCommand::statusAndLastLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("last");
    QTest::newRow("all written") << QStringList{u"a.html"_qs, u"b.html"_qs} << 0 << summary(2, 0, 0);
    // One failed page sets the status to 1, yet a.html is still written and counted.
    QTest::newRow("a missing page") << QStringList{u"a.html"_qs, u"gone.html"_qs} << 1 << summary(1, 0, 1);
    QTest::newRow("a write that fails") << QStringList{u"a.html"_qs, u"blocked.html"_qs} << 1 << summary(1, 0, 1);
    QTest::newRow("a FIFO named as a page") << QStringList{u"fifo.html"_qs, u"a.html"_qs} << 1 << summary(1, 0, 1);
    // The folder adds to none of the three counts, so the status stays 0 as long as another
    // argument supplies a page.
    QTest::newRow("a folder named as a page is a folder without pages")
        << QStringList{u"dir.html"_qs, u"a.html"_qs} << 0 << summary(1, 0, 0);
    // All counts are zero here, including failures, but a run that found no page at all still ends
    // with 1.
    QTest::newRow("only a folder without pages") << QStringList{u"dir.html"_qs} << 1 << summary(0, 0, 0);
    // plain.html has no image and counts as unchanged, while a.html counts as written, hence 1, 1,
    // 0.
    QTest::newRow("nothing to change when replacing")
        << QStringList{u"--set"_qs, u"ChkAnlyzeOutDir=1"_qs, u"plain.html"_qs, u"a.html"_qs} << 0 << summary(1, 1, 0);
    // The missing page stands between two good ones, so b.html must still be processed after the
    // failure: 2 written, 1 failed.
    QTest::newRow("on two threads") << QStringList{u"--jobs"_qs, u"2"_qs, u"a.html"_qs, u"gone.html"_qs, u"b.html"_qs}
                                    << 1 << summary(2, 0, 1);
}

// The obstacles are created for every row, though a row meets just those it names in its
// arguments.
void TestAnalyzeCommand::statusAndLastLine()
{
    QFETCH(QStringList, args);
    fixtures::write(site(QStringLiteral("blocked.html")), Tag + "\n");
    // A folder already holding the output's name makes the write fail for root as well, which
    // permission bits would not do.
    QVERIFY(QDir(site()).mkpath(QStringLiteral("SorvaneOut/blocked.html")));
    QVERIFY(QDir(site()).mkpath(QStringLiteral("dir.html")));
    // Nobody opens this FIFO for writing, so a plain blocking open for reading would never return;
    // the time limit in runCli() would then show up as status -1.
    QCOMPARE(::mkfifo(QFile::encodeName(site(QStringLiteral("fifo.html"))).constData(), 0644), 0);
    const Result result = runCli(args, site());
    QTEST(result.status, "status");
    QTEST(result.lastLine(), "last");
}

void TestAnalyzeCommand::jobsMustBeACount_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("none") << QStringList{u"--jobs"_qs, u"0"_qs, u"a.html"_qs};
    QTest::newRow("not a number") << QStringList{u"--jobs=many"_qs, u"a.html"_qs};
    // The option comes last, so no argument is left to serve as its value.
    QTest::newRow("no value") << QStringList{u"a.html"_qs, u"--jobs"_qs};
}

// A bad count is refused before any work: status 2 rather than the 1 of a failed page, the option
// named in the log, and no output folder created although a.html is a valid page.
void TestAnalyzeCommand::jobsMustBeACount()
{
    QFETCH(QStringList, args);
    const Result result = runCli(args, site());
    QCOMPARE(result.status, 2);
    QVERIFY2(result.log.contains(u"--jobs"_qs), qPrintable(result.log));
    QVERIFY(!QFileInfo::exists(site(QStringLiteral("SorvaneOut"))));
}

// The name looks like an ordinary settings file but belongs to a FIFO. The command must say what
// it is and stop with 2 instead of blocking on it, and must not go on with default settings, which
// the absent output folder shows.
void TestAnalyzeCommand::settingsThatIsNotAFile()
{
    const QString fifo = m_dir->filePath(QStringLiteral("settings.ini"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const Result result = runCli({u"--settings"_qs, fifo, u"a.html"_qs}, site());
    QCOMPARE(result.status, 2);
    QVERIFY2(result.log.contains(u"設定ファイルを開けません: "_qs + fifo + u" (名前付きパイプ (FIFO)です)"), qPrintable(result.log));
    QVERIFY(!QFileInfo::exists(site(QStringLiteral("SorvaneOut"))));
}

void TestAnalyzeCommand::outputAboveThePagesIsRefused()
{
    // This page has the same name as the one analysed, so it is the file that would be overwritten
    // if output went to the parent folder.
    fixtures::write(m_dir->filePath(QStringLiteral("a.html")), "the folder above has its own page");
    // The link's target is relative to the site folder, so "up" leads to the same parent as "..".
    // Refusing both shows that the check goes by the folder reached, not by how the path is
    // spelled.
    QVERIFY(QFile::link(QStringLiteral(".."), site(QStringLiteral("up"))));
    for (const QString &out : {u".."_qs, u"up"_qs}) {
        const Result result = runCli({u"--set"_qs, u"TxtSorvaneOut="_qs + out, u"a.html"_qs}, site());
        // Here the status is 1, unlike the 2 for a bad --jobs value or settings file. Neither the
        // page above nor the source page may have changed afterwards.
        QCOMPARE(result.status, 1);
        QVERIFY(result.log.contains(u"出力先フォルダがページのあるフォルダより上のフォルダです。"_qs));
        QCOMPARE(fixtures::read(m_dir->filePath(QStringLiteral("a.html"))), "the folder above has its own page");
        QCOMPARE(fixtures::read(site(QStringLiteral("a.html"))), Tag + "\n");
    }
}

// Gives the command a pseudo-terminal as standard error, because runCli() reads through a pipe and
// could not show what is done for a terminal alone. The test holds the master side and reads there
// what a user would see.
void TestAnalyzeCommand::controlCharactersAreEscapedOnATerminal()
{
    // A title escape and a bell inside a tag: the old/new lines carry them to the log.
    fixtures::write(site(QStringLiteral("evil.html")), "<img src=\"a.gif\" alt=\"\x1b]0;owned\x07\">\n");
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    // The slave side can be opened only after both calls, so they come before its name is used in
    // the child.
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    // ptsname() returns a static buffer; the QByteArray keeps a copy that the lambda can capture
    // by value.
    const QByteArray slave = ::ptsname(master);

    QProcess cli;
    cli.setWorkingDirectory(site());
    cli.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child after QProcess has set up its own channels and just before exec, so dup2()
    // replaces the pipe on standard error with the terminal. The code between fork and exec keeps
    // to open() and dup2(), which are async-signal-safe.
    cli.setChildProcessModifier([slave] {
        const int fd = ::open(slave.constData(), O_RDWR | O_NOCTTY);
        if (fd >= 0)
            ::dup2(fd, STDERR_FILENO);
    });
    cli.start(QStringLiteral(SORVANE_CLI), {u"analyze"_qs, u"evil.html"_qs});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 0);

    QByteArray shown;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    // The descriptor is non-blocking and the child has ended, so once the buffered text is drained
    // read() returns 0 or -1 and the loop stops instead of waiting.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(master);
    // The doubled backslashes stand for visible text: the log must show the four characters \x1B,
    // not the escape byte.
    QVERIFY2(shown.contains("\\x1B]0;owned\\x07"), shown.constData());
    QVERIFY(!shown.contains('\x1b'));
    QVERIFY(!shown.contains('\x07'));
    // Only the terminal is spared them: the page itself keeps its bytes.
    QVERIFY(fixtures::read(site(QStringLiteral("SorvaneOut/evil.html"))).contains("\x1b]0;owned\x07"));
}

// Replaces pages on a disk with almost no room left and checks that running out of space loses no
// page. It is skipped where a tmpfs cannot be mounted.
void TestAnalyzeCommand::fullDisk()
{
    // A small disk of its own needs root; elsewhere the cause is checked on /dev/full.
    const QString disk = m_dir->filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("mounting a small disk needs root");
    // Placed right after the mount so that a failed check, which returns early, still unmounts
    // before the temporary folder is removed. MNT_DETACH lets this succeed even if something on
    // the disk is still open.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });

    fixtures::write(disk + u"/a.gif", fixtures::gif(32, 16));
    QStringList pages;
    // 17 bytes of tag, 6000 of filler and two newlines make 6019 bytes, so each page needs two
    // blocks of 4096.
    const QByteArray original = Tag + "\n" + QByteArray(6000, 'x') + "\n";
    for (int i = 0; i < 40; ++i) {
        // Two digits padded with zero give p00.html to p39.html.
        pages.append(QStringLiteral("p%1.html").arg(i, 2, 10, QChar(u'0')));
        fixtures::write(disk + u'/' + pages.last(), original);
        // Reading the page back makes sure the disk was not already full during setup.
        QCOMPARE(fixtures::read(disk + u'/' + pages.last()), original);
    }
    // Fill what is left but a few pages' worth.
    QFile filler(disk + u"/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    // Writes until a block is no longer taken in full, which is the sign that the disk is full.
    while (filler.write(QByteArray(4096, 'f')) == 4096) {
    }
    filler.close();
    // Frees 5 * 8192 = 40960 bytes, room for about five files of two blocks. Forty pages each need
    // a copy, so the run starts with space and then runs out.
    filler.resize(filler.size() - 5 * 8192);

    const Result result = runCli(QStringList{u"--set"_qs, u"ChkAnlyzeOutDir=1"_qs} + pages, disk);
    QCOMPARE(result.status, 1);
    QVERIFY(result.log.contains(u"ディスクの空き容量が足りません"_qs));
    // Each failed page must be logged with exactly one of these three messages, so their sum has
    // to equal the closing count. With 30 copy failures and 5 write failures, for instance, the
    // line would have to end in 35.
    QVERIFY(result.lastLine().endsWith(u"失敗したページ: "_qs + QString::number(result.log.count(u"書き込めませんでした"_qs)
                                                                            + result.log.count(u"コピーできないため"_qs)
                                                                            + result.log.count(u"記録できないため"_qs))
                                       + u" 件"));
    // Without this, a run that logged no failure would satisfy the comparison above with zero on
    // both sides.
    QVERIFY(!result.lastLine().endsWith(u"失敗したページ: 0 件"_qs));
    // Every page is its original or its rewritten form, and every rewritten one has its copy.
    for (const QString &name : std::as_const(pages)) {
        const QByteArray now = fixtures::read(disk + u'/' + name);
        // How many pages get through is not fixed, so each is judged by its own bytes: one that
        // differs from the original must have that original in SorvaneOut. A truncated page
        // without a copy would fail here.
        if (now != original)
            QCOMPARE(fixtures::read(disk + u"/SorvaneOut/" + name), original);
    }
}

void TestAnalyzeCommand::folderTreeIsEachFolderSelected_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("into the output folders") << QStringList();
    QTest::newRow("replacing the pages") << QStringList{u"--set"_qs, u"ChkAnlyzeOutDir=1"_qs};
    // Bears on the root-relative /a.gif in index.html; "tree" is resolved in the working
    // directory, which holds a tree folder in both copies.
    QTest::newRow("with a site root") << QStringList{u"--set"_qs, u"TxtSiteRoot=tree"_qs};
}

// A folder given to the command is its folders of pages, each analysed as if its pages were
// selected there: the same files written, the same log, folder by folder.
void TestAnalyzeCommand::folderTreeIsEachFolderSelected()
{
    QFETCH(QStringList, options);
    // Mixes image references that depend on the page's folder (same folder, parent, base element,
    // site root) with a missing and a remote image, a .htm page, a text file that must be ignored,
    // and docs/zz, which holds no page itself.
    const QList<std::pair<QString, QByteArray>> tree{
        {u"a.gif"_qs, fixtures::gif(32, 16)},
        {u"index.html"_qs, Tag + "<img src=\"/a.gif\">\n"},
        {u"plain.html"_qs, "<p>no images</p>\n"},
        {u"docs/b.gif"_qs, fixtures::gif(8, 4)},
        {u"docs/guide.html"_qs, "<img src=\"b.gif\"><img src=\"../a.gif\"><img src=\"missing.gif\">\n"},
        {u"docs/api/ref.htm"_qs, "<base href=\"../\"><img src=\"b.gif\"><img src=\"http://x/a.gif\">\n"},
        {u"docs/api/notes.txt"_qs, "not a page"},
        {u"docs/zz/deep/last.html"_qs, "<img src=\"../../../a.gif\">\n"},
    };
    // Two equal copies under different parents: one for a single run over the tree, one for a run
    // per folder. Both contain "tree", so the relative paths in the two logs can be compared
    // directly.
    for (const QString &copy : {u"whole"_qs, u"each"_qs}) {
        for (const auto &[name, bytes] : tree)
            fixtures::write(m_dir->filePath(copy + u"/tree/" + name), bytes);
    }

    const Result whole = runCli(options + QStringList{u"tree"_qs}, m_dir->filePath(u"whole"_qs));
    // The missing.gif reference in guide.html does not count as a failed page, so the status is 0.
    QCOMPARE(whole.status, 0);

    // The order is part of the expectation, because the logs are joined in it: a folder comes
    // before its subfolders. docs/zz has no entry, having no pages.
    const QList<QStringList> selections{{u"tree/index.html"_qs, u"tree/plain.html"_qs},
                                        {u"tree/docs/guide.html"_qs},
                                        {u"tree/docs/api/ref.htm"_qs},
                                        {u"tree/docs/zz/deep/last.html"_qs}};
    QString expected;
    int written = 0;
    int unchanged = 0;
    for (const QStringList &pages : selections) {
        const Result each = runCli(options + pages, m_dir->filePath(u"each"_qs));
        QCOMPARE(each.status, 0);
        const QString folder = QFileInfo(pages.first()).path();
        QString log = each.log;
        // Cuts off the closing line and its newline, hence the + 1; the single run prints one
        // summary for all folders, added after the loop.
        log.chop(each.lastLine().size() + 1);
        expected += u"\nフォルダ: " + folder + u'\n' + log;
        // Takes the first two numbers of the closing line, so "1 件、変更のなかったページ: 1 件" adds 1 to
        // written and 1 to unchanged.
        const QRegularExpressionMatch counts =
            QRegularExpression(QStringLiteral("(\\d+) 件、変更のなかったページ: (\\d+) 件")).match(each.lastLine());
        written += counts.captured(1).toInt();
        unchanged += counts.captured(2).toInt();
    }
    QCOMPARE(whole.log, expected + summary(written, unchanged, 0) + u'\n');
    // The logs could match while the files differ, so the two trees are compared as well.
    QCOMPARE(fixtures::filesBelow(m_dir->filePath(u"whole"_qs)), fixtures::filesBelow(m_dir->filePath(u"each"_qs)));

    // A second run over the tree leaves the first one's output alone.
    const Result again = runCli(options + QStringList{u"tree"_qs}, m_dir->filePath(u"whole"_qs));
    QCOMPARE(again.status, 0);
    // The first run left pages inside SorvaneOut folders. If they were taken for input, their
    // paths would appear in this log and a SorvaneOut inside SorvaneOut would be created.
    QVERIFY(!again.log.contains(u"SorvaneOut"_qs));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"whole/tree/SorvaneOut/SorvaneOut"_qs)));
}

void TestAnalyzeCommand::failedPlacingInOneFolderOfSeveral_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("failure");
    QTest::newRow("the copy of a page to be replaced") << QStringList{u"--set"_qs, u"ChkAnlyzeOutDir=1"_qs}
                                                       << u"元のページを出力先にコピーできないため、ページを置き換えませんでした: "_qs;
    QTest::newRow("a page into the output folder") << QStringList() << u"書き込めませんでした: "_qs;
}

// The folders of one command are placed together; a file that cannot take its name in the second
// of three folders fails alone, logged with its path and counted, and the pages of the other
// folders are written all the same.
void TestAnalyzeCommand::failedPlacingInOneFolderOfSeveral()
{
    QFETCH(QStringList, options);
    QFETCH(QString, failure);
    // Holds because the replacing row is the one row here that has options.
    const bool replacing = !options.isEmpty();
    const QByteArray original = Tag + "\n";
    const QStringList folders{u"t/a"_qs, u"t/b"_qs, u"t/c"_qs};
    for (const QString &folder : folders) {
        fixtures::write(m_dir->filePath(folder + u"/a.gif"), fixtures::gif(32, 16));
        for (const QString &name : {u"p.html"_qs, u"q.html"_qs})
            fixtures::write(m_dir->filePath(folder + u'/' + name), original);
    }
    // A folder where the copy or the page is to go: the rename onto it fails, whoever runs it.
    const QString blocked = u"t/b/SorvaneOut/p.html"_qs;
    QVERIFY(QDir().mkpath(m_dir->filePath(blocked)));

    const Result result = runCli(options + QStringList{u"t"_qs}, m_dir->path());
    QCOMPARE(result.status, 1);
    // Three folders of two pages make six, and one is blocked: 5 written, 1 failed.
    QCOMPARE(result.lastLine(), summary(5, 0, 1));
    QCOMPARE(result.log.count(failure), 1);
    QVERIFY(result.log.contains(failure + blocked));
    for (const QString &folder : folders) {
        for (const QString &name : {u"p.html"_qs, u"q.html"_qs}) {
            const QString path = folder + u'/' + name;
            const QString output = folder + u"/SorvaneOut/" + name;
            // The blocked page must keep its original in both modes: when replacing, a page whose
            // copy cannot be made must not be touched.
            if (output == blocked) {
                QCOMPARE(fixtures::read(m_dir->filePath(path)), original);
                continue;
            }
            // The rewritten page is the page itself when replacing, and the file in SorvaneOut
            // otherwise; when replacing, that file must hold the original instead.
            QVERIFY2(fixtures::read(m_dir->filePath(replacing ? path : output)).contains("WIDTH"), qPrintable(path));
            if (replacing)
                QCOMPARE(fixtures::read(m_dir->filePath(output)), original);
        }
    }
}


void TestAnalyzeCommand::twoPagesToOneOutput_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("normal mode, one folder run") << QStringList{} << QStringList{u"s"_qs};
    QTest::newRow("normal mode, pages named") << QStringList{} << QStringList{u"s/a/index.html"_qs, u"s/b/index.html"_qs};
    // Names the two folders separately and allows one thread, so the clash must be noticed without
    // the pages being handled at the same time.
    QTest::newRow("normal mode, on one thread")
        << QStringList{u"--jobs"_qs, u"1"_qs} << QStringList{u"s/a"_qs, u"s/b"_qs};
    QTest::newRow("replacing mode") << QStringList{u"--set"_qs, u"ChkAnlyzeOutDir=1"_qs} << QStringList{u"s"_qs};
}

// "../out" from two folders is one folder: the first page's output (or copy) stays, the second
// page is refused and counted as failed, and nothing of it is lost.
void TestAnalyzeCommand::twoPagesToOneOutput()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, pages);
    // Looks for the setting itself, since the --jobs row also has options without replacing
    // anything.
    const bool replacing = options.contains(u"ChkAnlyzeOutDir=1"_qs);
    // The two pages differ in their first paragraph, so the bytes in the shared output show which
    // page they came from.
    const QByteArray first = "<p>a</p>" + Tag + "\n";
    const QByteArray second = "<p>b</p>" + Tag + "\n";
    for (const QString &folder : {u"s/a"_qs, u"s/b"_qs})
        fixtures::write(m_dir->filePath(folder + u"/a.gif"), fixtures::gif(32, 16));
    fixtures::write(m_dir->filePath(u"s/a/index.html"_qs), first);
    fixtures::write(m_dir->filePath(u"s/b/index.html"_qs), second);

    // Both s/a/../out and s/b/../out are s/out, and both pages are called index.html, so they want
    // the same file.
    const Result result = runCli(options + QStringList{u"--set"_qs, u"TxtSorvaneOut=../out"_qs} + pages, m_dir->path());
    QCOMPARE(result.status, 1);
    QCOMPARE(result.lastLine(), summary(1, 0, 1));
    QVERIFY2(result.log.contains(u"このコマンドで別のページをすでに書いたファイルのため"), qPrintable(result.log));
    // A file that cannot be opened yields empty bytes, so a missing output fails the comparisons
    // with the expected text below.
    const auto contents = [&](const QString &name) {
        QFile file(m_dir->filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray out = contents(u"s/out/index.html"_qs);
    if (replacing) {
        QCOMPARE(out, first);                              // the first page's original
        QCOMPARE(contents(u"s/b/index.html"_qs), second);  // the second page, not replaced
        QVERIFY(contents(u"s/a/index.html"_qs) != first);
    } else {
        // Shows two things at once: the output came from the first page, and its tag was
        // rewritten.
        QVERIFY2(out.startsWith("<p>a</p><IMG"), out.constData());
    }
    // No file with this prefix may remain in any folder, including after the refusal. QDir::Hidden
    // is needed because names starting with a dot are otherwise left out.
    QDirIterator left(m_dir->filePath(u"s"_qs), {u".sv-*"_qs}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
}

void TestAnalyzeCommand::namesNotUtf8_data()
{
    QTest::addColumn<QByteArrayList>("args"); // bytes, as a shell gives them
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("replacing");
    // Three pages are set up below u, one with a plain name, one with an odd name and one in an
    // odd folder, so a run over the folder writes 3.
    QTest::newRow("a folder") << QByteArrayList{"u"} << summary(3, 0, 0) << false;
    QTest::newRow("replacing") << QByteArrayList{"--set", "ChkAnlyzeOutDir=1", "u"} << summary(3, 0, 0) << true;
    // The hex escapes end at the dot and the slash, which are not hex digits, so each stands for
    // the single byte 0xFF.
    QTest::newRow("named directly") << QByteArrayList{"u/bad\xff.html", "u/dir\xff/in.html"} << summary(2, 0, 0) << false;
    QTest::newRow("dry run") << QByteArrayList{"--dry-run", "u"}
                             << QStringLiteral("変わるページ: 3 件、変わらないページ: 0 件、失敗したページ: 0 件") << false;
}

// Pages named with bytes that are not UTF-8, or in such a folder, are processed as any other,
// their output under the same bytes, and shown with those bytes escaped; before, they failed.
void TestAnalyzeCommand::namesNotUtf8()
{
    QFETCH(QByteArrayList, args);
    QFETCH(QString, last);
    QFETCH(bool, replacing);
    const bool dryRun = args.contains("--dry-run");
    // Paths below are built by appending raw bytes to this, because a QString cannot carry the
    // byte 0xFF through to a file name.
    const QByteArray root = QFile::encodeName(m_dir->filePath(u"u"_qs));
    // Qt cannot remove what it cannot name; rm takes the bytes.
    const auto removeOddNames = qScopeGuard([&] { QProcess::execute(u"rm"_qs, {u"-rf"_qs, m_dir->filePath(u"u"_qs)}); });
    QVERIFY(::mkdir(root.constData(), 0700) == 0);
    QVERIFY(::mkdir(QByteArray(root + "/dir\xff").constData(), 0700) == 0);
    fixtures::write(m_dir->filePath(u"u/a.gif"_qs), fixtures::gif(32, 16));
    {
        const QByteArray gif = fixtures::gif(20, 10);
        const int fd = ::open(QByteArray(root + "/dir\xff/b.gif").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, gif.constData(), size_t(gif.size())), ssize_t(gif.size()));
        ::close(fd);
    }
    for (const QByteArray &page : {QByteArray("/ok.html"), QByteArray("/bad\xff.html"), QByteArray("/dir\xff/in.html")}) {
        // The image beside the page in the folder named with such bytes is found there too.
        const QByteArray text = page.contains("dir") ? QByteArray("<img src=\"../a.gif\">\n<img src=\"b.gif\">") : Tag;
        const int fd = ::open(QByteArray(root + page).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
    }
    // The shell hands the bytes on as they are; QProcess would turn them into UTF-8.
    QProcess cli;
    // The arguments after the script become $0, the command, and $1, the folder. exec puts the
    // command in the shell's place, so the exit code and output read below are its own.
    QString script = u"cd \"$1\" && exec \"$0\" analyze"_qs;
    for (const QByteArray &arg : args) {
        // Each byte becomes a three-digit octal escape that printf turns back into that byte: u
        // becomes \165 and 0xFF becomes \377. The script text thus stays ASCII, and the double
        // quotes keep each argument one word.
        QString octal;
        for (const char c : arg)
            octal += u'\\' + QString::number(static_cast<unsigned char>(c), 8).rightJustified(3, u'0');
        script += u" \"$(printf '"_qs + octal + u"')\""_qs;
    }
    cli.setStandardInputFile(QProcess::nullDevice());
    cli.start(u"/bin/sh"_qs, {u"-c"_qs, script, QStringLiteral(SORVANE_CLI), m_dir->path()});
    QVERIFY(cli.waitForFinished(20000));
    const QString log = QString::fromUtf8(cli.readAllStandardError());
    const QByteArray out = cli.readAllStandardOutput();
    // A dry run that finds pages to change ends with 1, although none failed.
    QCOMPARE(cli.exitCode(), dryRun ? 1 : 0);
    QVERIFY2(log.contains(u"File: bad\\xFF.html"), qPrintable(log));
    QVERIFY2(log.contains(u"u/dir\\xFF\n"), qPrintable(log));
    // Compares the start of the line, not the whole of it, so the closing line may go on after the
    // expected counts.
    QVERIFY2(log.trimmed().split(u'\n').last().startsWith(last), qPrintable(log));
    // Opens by bytes and hands the descriptor to QFile, which closes it. "(none)" keeps a file
    // that is absent apart from one that is empty.
    const auto bytesAt = [&](const QByteArray &path) {
        QFile file;
        const int fd = ::open(QByteArray(root + path).constData(), O_RDONLY);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray("(none)");
        return file.readAll();
    };
    if (dryRun) {
        // The diff names the page by its own bytes, quoted as git quotes them.
        QVERIFY2(out.contains("--- \"a/u/bad\\377.html\"\n+++ \"b/u/bad\\377.html\"\n"), out.constData());
        QVERIFY2(out.contains("--- \"a/u/dir\\377/in.html\"\n"), out.constData());
        // A dry run must leave no output behind, and the checks on written pages do not apply to
        // it.
        QCOMPARE(bytesAt("/SorvaneOut/bad\xff.html"), QByteArray("(none)"));
        return;
    }
    const QByteArray rewritten = bytesAt(replacing ? "/bad\xff.html" : "/SorvaneOut/bad\xff.html");
    QVERIFY2(rewritten.contains("WIDTH=\"32\""), rewritten.constData());
    // 32 comes from ../a.gif and 20 by 10 from b.gif, which lies in the oddly named folder; the
    // second size proves that the image was found through that folder's bytes.
    const QByteArray inFolder = bytesAt(replacing ? "/dir\xff/in.html" : "/dir\xff/SorvaneOut/in.html");
    QVERIFY2(inFolder.contains("WIDTH=\"32\""), inFolder.constData());
    QVERIFY2(inFolder.contains("WIDTH=\"20\" HEIGHT=\"10\""), inFolder.constData());
    // In this mode SorvaneOut holds the originals byte for byte, which is what the restore run
    // works from.
    if (replacing) {
        QCOMPARE(bytesAt("/SorvaneOut/bad\xff.html"), Tag);
        QCOMPARE(bytesAt("/dir\xff/SorvaneOut/in.html"), QByteArray("<img src=\"../a.gif\">\n<img src=\"b.gif\">"));
        // Undone by the same bytes: the pages get their originals back, the copies go.
        QProcess restore;
        // The folder is passed as plain "u", so the odd names are found by walking it and QProcess
        // can pass the arguments directly.
        restore.setWorkingDirectory(m_dir->path());
        restore.setStandardInputFile(QProcess::nullDevice());
        restore.start(QStringLiteral(SORVANE_CLI), {u"restore"_qs, u"u"_qs});
        QVERIFY(restore.waitForFinished(20000));
        QCOMPARE(restore.exitCode(), 0);
        QVERIFY2(QString::fromUtf8(restore.readAllStandardError()).contains(u"u/bad\\xFF.html"), "restore log");
        QCOMPARE(bytesAt("/bad\xff.html"), Tag);
        QCOMPARE(bytesAt("/dir\xff/in.html"), QByteArray("<img src=\"../a.gif\">\n<img src=\"b.gif\">"));
        QCOMPARE(bytesAt("/SorvaneOut/bad\xff.html"), QByteArray("(none)"));
        QCOMPARE(bytesAt("/dir\xff/SorvaneOut/in.html"), QByteArray("(none)"));
    } else {
        // Without replacing, the source page must be left as it was.
        QCOMPARE(bytesAt("/bad\xff.html"), Tag);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(TestAnalyzeCommand)
#include "TestAnalyzeCommand.moc"
