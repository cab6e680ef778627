// The output command of the command-line tool, run as a user would run it.
#include <QtTest>
#include "common/ImageFixtures.h"

namespace {

using fixtures::gif;

// The default of -1 matches none of the exit codes the tests expect, so a run that didn't finish
// can't pass as a result.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program named by SORVANE_CLI with "output" in front of the given arguments. Relative
// paths resolve against workingDir, and the null device as input means a question finds nothing
// typed and can't hang the test.
Result runCli(const QStringList &args, const QString &workingDir)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(SORVANE_CLI), QStringList{QStringLiteral("output")} + args);
    // False means that the program didn't start or ran longer than 30 seconds. The caller then
    // gets the default Result.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestOutputCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pageOnStdout();
    void exitStatus_data();
    void exitStatus();
    void inputNeverReplaced_data();
    void inputNeverReplaced();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOutputCommand::init()
{
    // QtTest calls init before each test function and data row. Replacing the pointer deletes the
    // previous folder, so output written by one row can't be an existing file to the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("pics")));
    // old.html gets GIF bytes as well, so it looks like a page by name but like an image by
    // content.
    for (const char *name : {"pics/a.gif", "pics/b.gif", "other.gif", "pics/old.html"}) {
        QFile file(m_dir->filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gif(12, 34));
    }
}

void TestOutputCommand::pageOnStdout()
{
    // The output name has no folder, and the page lands in pics beside the images, not in the
    // working folder.
    const Result result = runCli({QStringLiteral("--set"), QStringLiteral("TextTagTitle=写真"), QStringLiteral("--set"),
                                  QStringLiteral("TxtOutHTML=index.html"), QStringLiteral("pics/a.gif"),
                                  QStringLiteral("./pics/readme.txt"), QStringLiteral("pics/b.gif")},
                                 m_dir->path());
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>\r\n\xE5\x86\x99\xE7\x9C\x9F\r\n"));
    QVERIFY(result.out.endsWith("</BODY>\r\n</HTML>"));
    // b.gif follows a.gif directly: the skipped readme.txt between them leaves nothing in the
    // page.
    QVERIFY(result.out.contains("<IMG SRC=\"./a.gif\" WIDTH=\"12\" HEIGHT=\"34\" ALT=\"a.gif\" BORDER=\"0\">\r\n"
                                "<IMG SRC=\"./b.gif\""));
    // The readme.txt line comes first although the file was given second, because names are sorted
    // out before images are read. No such file exists on disk, so the name alone decides.
    QCOMPARE(result.err, QByteArray("readme.txt: Unknown format. Skipped...\n"
                                    "a.gif: GIF file :(12X34)\n"
                                    "b.gif: GIF file :(12X34)\n"));
    QFile file(m_dir->filePath(QStringLiteral("pics/index.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file ends with one line end more than the page on standard output.
    QCOMPARE(file.readAll(), result.out + "\r\n");
}

void TestOutputCommand::exitStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("page");

    // Status 2 goes with arguments that can't make a run, and status 1 with a run that ends
    // without its output file.
    const QString a = QStringLiteral("pics/a.gif");
    const QString set = QStringLiteral("--set");
    QTest::newRow("one folder however it is spelt")
        << QStringList{a, QStringLiteral("@/pics/b.gif"), QStringLiteral("./pics/a.gif")} << 0 << true;
    QTest::newRow("images from two folders") << QStringList{a, QStringLiteral("other.gif")} << 2 << false;
    QTest::newRow("no images") << QStringList{set, QStringLiteral("ChkTable=1")} << 2 << false;
    QTest::newRow("unknown option") << QStringList{set, QStringLiteral("TxtNothing=1"), a} << 2 << false;
    QTest::newRow("value a check box cannot take") << QStringList{set, QStringLiteral("ChkTable=7"), a} << 2 << false;
    QTest::newRow("no file with an image extension") << QStringList{QStringLiteral("pics/old.html")} << 1 << false;
    QTest::newRow("existing output file, --no")
        << QStringList{QStringLiteral("--no"), set, QStringLiteral("TxtOutHTML=old.html"), a} << 1 << false;
    QTest::newRow("existing output file, --yes")
        << QStringList{QStringLiteral("--yes"), set, QStringLiteral("TxtOutHTML=old.html"), a} << 0 << true;
    // The page is still printed here, since it is finished before the write fails.
    QTest::newRow("output file that cannot be written")
        << QStringList{set, QStringLiteral("TxtOutHTML=missing/x.html"), a} << 1 << true;
}

void TestOutputCommand::exitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(bool, page);

    // The table is filled before init makes the row's folder, so the rows carry "@/" as a
    // placeholder and the real path goes in here.
    args.replaceInStrings(QStringLiteral("@/"), m_dir->path() + u'/'); // an absolute path
    const Result result = runCli(args, m_dir->path());
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out.endsWith("</HTML>"), page);
    if (!page)
        QVERIFY(result.out.isEmpty());
    if (exitCode != 0)
        QVERIFY(!result.err.isEmpty());
}

void TestOutputCommand::inputNeverReplaced_data()
{
    QTest::addColumn<QStringList>("answer");
    // With no flag and no input, the run falls back on the default answer. Neither that nor --yes
    // may let the page replace b.gif.
    QTest::newRow("the question's default") << QStringList{};
    QTest::newRow("--yes") << QStringList{QStringLiteral("--yes")};
}

void TestOutputCommand::inputNeverReplaced()
{
    QFETCH(QStringList, answer);
    const Result result = runCli(answer + QStringList{QStringLiteral("--set"), QStringLiteral("TxtOutHTML=b.gif"),
                                                      QStringLiteral("pics/a.gif"), QStringLiteral("pics/b.gif")},
                                 m_dir->path());
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains("\xE5\x90\x8C\xE3\x81\x98\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"), // 同じファイル
             result.err.constData());
    QFile image(m_dir->filePath(QStringLiteral("pics/b.gif")));
    QVERIFY(image.open(QIODevice::ReadOnly));
    // The image must still hold its original bytes after the refusal.
    QCOMPARE(image.readAll(), gif(12, 34));
}

QTEST_GUILESS_MAIN(TestOutputCommand)
#include "TestOutputCommand.moc"
