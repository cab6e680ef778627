// `sorvane-cli output --settings FILE` against the page the program makes after starting with FILE.
#include "SettingsFixture.h"

#include "core/JobHost.h"
#include "generate/OutputRun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "common/ImageFixtures.h"

using namespace sorvane;

namespace {

using fixtures::gif;

} // namespace

class TestSettingsCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void samePageAsTheProgram_data();
    void samePageAsTheProgram();

private:
    QString dir(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const char *name : {"prog", "pics"})
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromUtf8(name)));
    QVERIFY(fixture::put(dir("pics/a.gif"), gif(640, 480)));
    QVERIFY(fixture::put(dir("pics/b.jpg.gif"), gif(90, 300)));
    QVERIFY(fixture::put(dir("pics/c.gif"), gif(120, 120)));
}

void TestSettingsCommand::samePageAsTheProgram_data()
{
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
    QVERIFY(fixture::put(dir("prog/Sorvane.ini"), fixture::crlfLines(file)));
    QVERIFY(fixture::put(dir("prog/Sorvane.txt"), "read me"));

    const QStringList names{QStringLiteral("a.gif"), QStringLiteral("b.jpg.gif"), QStringLiteral("c.gif")};
    const QString savedCurrent = QDir::currentPath();
    fixture::FakeHost window(QDir::currentPath());
    OptionSet options;
    ProgramStrings strings;
    SavedOptions record;
    runStartup(window, dir("prog"), options, strings, record);
    QDir::setCurrent(savedCurrent);
    RecordingJobHost host(dir("pics"), names);
    QVERIFY(OutputRun(options, host).run());

    QProcess cli;
    cli.setWorkingDirectory(m_dir->path());
    cli.setStandardInputFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("output"), QStringLiteral("--settings"), dir("prog/Sorvane.ini")};
    for (const QString &name : names)
        args.append(QStringLiteral("pics/") + name);
    cli.start(QStringLiteral(SORVANE_CLI), args);
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), host.resultText());
    QVERIFY(host.resultText().contains(u"<IMG"));
}

QTEST_GUILESS_MAIN(TestSettingsCommand)
#include "TestSettingsCommand.moc"
