// `sorvane-cli output --settings FILE` against the page the program makes after starting with FILE.
#include "common/RecordingJobHost.h"
#include "SettingsFixture.h"

#include "core/JobHost.h"
#include "generate/OutputRun.h"
#include "settings/SettingsFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "common/ImageFixtures.h"

using namespace sorvane;

namespace {

using fixtures::gif;

} // namespace

// Qt Test calls init() before each test function and each data row, so a test starts with its own
// folder holding "prog" for settings files and "pics" for images. The tests run the real tool as a
// child process and judge it by exit code, output and the files it leaves.
class TestSettingsCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void samePageAsTheProgram_data();
    void samePageAsTheProgram();
    void setsComeAfterTheFile();
    void refusesAFileItCannotOpen();
    void refusesAnOversizedFile();
    void setsTheAddedOptions_data();
    void setsTheAddedOptions();

private:
    // Runs the tool in the test's folder, without a terminal; the exit code, or -1 when it hung.
    int runCli(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr) const;
    QString dir(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    // Replacing the pointer in init() destroys the previous QTemporaryDir, which deletes that
    // folder and what the last test wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Both folders have to exist before the files are put, because QFile::open creates a missing
    // file but not a missing parent folder.
    for (const char *name : {"prog", "pics"})
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromUtf8(name)));
    QVERIFY(fixture::put(dir("pics/a.gif"), gif(640, 480)));
    QVERIFY(fixture::put(dir("pics/b.jpg.gif"), gif(90, 300)));
    QVERIFY(fixture::put(dir("pics/c.gif"), gif(120, 120)));
}

void TestSettingsCommand::samePageAsTheProgram_data()
{
    // The 1-based number of the settings line to replace with "value"; 0 leaves the saved file as
    // it is.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("value");
    QTest::newRow("saved at the last exit") << 0 << "";
    QTest::newRow("mode Default") << 7 << "\"Default\"";
    QTest::newRow("header with quotes and line breaks") << 44 << "E\"<P ALIGN=\\\"RIGHT\\\">写真\\r\\n<HR>\\r\\n\"";
    QTest::newRow("bad value stops the record") << 31 << "7";
    QTest::newRow("no table, fixed size in proportion") << 26 << "0";
}

void TestSettingsCommand::samePageAsTheProgram()
{
    QFETCH(int, line);
    QFETCH(QString, value);
    QStringList file = fixture::savedFile();
    file[1] = u'"' + dir("pics") + u'"';
    file[37] = QStringLiteral("\"\""); // no output file: both runs would write the same one
    if (line)
        file[line - 1] = value;
    QVERIFY(fixture::put(dir("prog/Sorvane.ini"), crlfFile(file)));
    QVERIFY(fixture::put(dir("prog/Sorvane.txt"), "read me"));

    const QStringList names{QStringLiteral("a.gif"), QStringLiteral("b.jpg.gif"), QStringLiteral("c.gif")};
    // The current folder belongs to the whole process, so it is put back after start-up; otherwise
    // a change made there would carry over into the later rows.
    const QString savedCurrent = QDir::currentPath();
    fixture::FakeHost window(QDir::currentPath());
    OptionSet options;
    ProgramStrings strings;
    SavedOptions record;
    (void)runStartup(window, dir("prog"), options, strings, record);
    QDir::setCurrent(savedCurrent);
    // This run gets the picture folder and bare names, while the tool below gets "pics/a.gif"
    // relative to its working folder. The two pages must still be equal.
    RecordingJobHost host(dir("pics"), names);
    QVERIFY(OutputRun(options, host).run().finished());

    QProcess cli;
    cli.setWorkingDirectory(m_dir->path());
    // With the null device as input a read ends at once. The default is a pipe that stays open, on
    // which a reading child would wait until the timeout.
    cli.setStandardInputFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("output"), QStringLiteral("--settings"), dir("prog/Sorvane.ini")};
    for (const QString &name : names)
        args.append(QStringLiteral("pics/") + name);
    cli.start(QStringLiteral(SORVANE_CLI), args);
    QVERIFY(cli.waitForFinished(30000));
    // The row with the bad value also expects 0: an unusable value in the file does not fail the
    // tool, whereas the same kind of value given with --set ends with 2.
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), host.resultText());
    // The saved file asks for the gallery; the other rows' pages are the same either way.
    QVERIFY(host.resultText().contains(u"<IMG", Qt::CaseInsensitive));
}

// Null for "out" or "err" drops that stream. The -1 also stands for a tool that could not be
// started, since waitForFinished() returns false then too; no test expects -1, so either case
// shows up as a wrong exit code.
int TestSettingsCommand::runCli(const QStringList &args, QByteArray *out, QByteArray *err) const
{
    QProcess cli;
    cli.setWorkingDirectory(m_dir->path());
    cli.setStandardInputFile(QProcess::nullDevice());
    cli.start(QStringLiteral(SORVANE_CLI), args);
    if (!cli.waitForFinished(30000))
        return -1;
    if (out)
        *out = cli.readAllStandardOutput();
    if (err)
        *err = cli.readAllStandardError();
    return cli.exitCode();
}

// Wherever --set stands, it changes what the settings file gave, through the options' own rules.
void TestSettingsCommand::setsComeAfterTheFile()
{
    QStringList file = fixture::savedFile(); // OptBorder 0 with TxtBorder "2"; output folder "Out", replacing
    file[1] = u'"' + dir("pics") + u'"';
    QVERIFY(fixture::put(dir("prog/Sorvane.ini"), crlfFile(file)));
    const QString settings = dir("prog/Sorvane.ini");

    QByteArray page;
    QCOMPARE(runCli({QStringLiteral("output"), QStringLiteral("--set"), QStringLiteral("OptBorder=1"),
                     QStringLiteral("--set"), QStringLiteral("OptPageStyle=0"), QStringLiteral("--settings"), settings,
                     QStringLiteral("pics/a.gif")},
                    &page),
             0);
    QVERIFY2(page.contains(" BORDER=\"2\""), page.constData());

    const QByteArray html = "<IMG SRC=\"a.gif\">\r\n";
    QVERIFY(fixture::put(dir("pics/p.html"), html));
    QCOMPARE(runCli({QStringLiteral("analyze"), QStringLiteral("--settings"), settings, QStringLiteral("--set"),
                     QStringLiteral("TxtSorvaneOut="), QStringLiteral("--set"), QStringLiteral("ChkAnlyzeOutDir=0"),
                     QStringLiteral("pics/p.html")}),
             0);
    // An emptied folder name comes back as the default, and the page is not replaced.
    QVERIFY(QFileInfo::exists(dir("pics/SorvaneOut/p.html")));
    QVERIFY(!QFileInfo::exists(dir("pics/Out")));
    QCOMPARE(fixture::contents(dir("pics/p.html")), html);
}

void TestSettingsCommand::refusesAFileItCannotOpen()
{
    // One path does not exist and the other is a folder. Just the start of the message is
    // compared, which leaves the reason after the path open.
    for (const QString &path : {dir("prog/none.ini"), dir("prog")}) {
        QByteArray err;
        QCOMPARE(runCli({QStringLiteral("output"), QStringLiteral("--settings"), path, QStringLiteral("pics/a.gif")},
                        nullptr, &err),
                 2);
        QVERIFY2(QString::fromUtf8(err).startsWith(u"設定ファイルを開けません: " + path), err.constData());
    }
}

// A file far larger than any settings file is refused before anything of it is read.
void TestSettingsCommand::refusesAnOversizedFile()
{
    const QString path = dir("prog/huge.ini");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The cast comes before the shift because 4 << 30 is 4294967296, which does not fit a
        // 32-bit int. The inner block closes the file before the tool opens it.
        QVERIFY(file.resize(qint64(4) << 30)); // sparse: no disk, and no line break anywhere
    }
    QByteArray err;
    QCOMPARE(runCli({QStringLiteral("output"), QStringLiteral("--settings"), path, QStringLiteral("pics/a.gif")},
                    nullptr, &err),
             2);
    // section() cuts out the first line of the error output, so whatever the tool prints after it
    // does not matter here.
    QCOMPARE(QString::fromUtf8(err).section(u'\n', 0, 0),
             u"設定ファイルを開けません: " + path + u" (" + settingsFileTooLarge(qint64(4) << 30) + u')');
}

void TestSettingsCommand::setsTheAddedOptions_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("ChkAllFormats") << "ChkAllFormats=1" << 0;
    QTest::newRow("ChkSubFolders") << "ChkSubFolders=1" << 0;
    QTest::newRow("TxtSiteRoot") << "TxtSiteRoot=/srv/www/" << 0;
    QTest::newRow("TxtSiteRoot emptied") << "TxtSiteRoot=" << 0;
    QTest::newRow("ChkSizeRefresh") << "ChkSizeRefresh=1" << 0;
    QTest::newRow("ChkKeepMarkup") << "ChkKeepMarkup=1" << 0;
    QTest::newRow("ChkLazyLoad") << "ChkLazyLoad=1" << 0;
    QTest::newRow("TxtEagerImages") << "TxtEagerImages=0" << 0;
    QTest::newRow("OptPageStyle as before") << "OptPageStyle=0" << 0;
    QTest::newRow("a page style there is no button for") << "OptPageStyle=2" << 2;
    QTest::newRow("a state a check box cannot take") << "ChkSizeRefresh=3" << 2;
    QTest::newRow("a text for a check box") << "ChkAllFormats=yes" << 2;
}

// The added options are set by name like the others; the output of GIF files stays as it was.
void TestSettingsCommand::setsTheAddedOptions()
{
    QFETCH(QString, set);
    QByteArray plain;
    QByteArray plainLog;
    // The run without --set is the yardstick for the rows that expect 0: both the page and the log
    // must match it byte for byte.
    QCOMPARE(runCli({QStringLiteral("output"), QStringLiteral("pics/a.gif")}, &plain, &plainLog), 0);

    QByteArray page;
    QByteArray err;
    const int code = runCli({QStringLiteral("output"), QStringLiteral("--set"), set, QStringLiteral("pics/a.gif")},
                            &page, &err);
    QTEST(code, "exitCode");
    if (code == 0) {
        QCOMPARE(page, plain);
        QCOMPARE(err, plainLog);
    } else {
        // The setting is split at its first equals sign: "ChkAllFormats=yes" gives the name
        // "ChkAllFormats" and the value "yes", and the message must begin with these two.
        const QString name = set.section(u'=', 0, 0);
        QVERIFY2(QString::fromUtf8(err).startsWith(name + u" に " + set.section(u'=', 1) + u" は設定できません。\n"),
                 err.constData());
    }
}

// The main made here creates a QCoreApplication, so no display is needed. A Q_OBJECT class
// declared in a .cpp file needs its moc output included after it, as on the next line.
QTEST_GUILESS_MAIN(TestSettingsCommand)
#include "TestSettingsCommand.moc"
