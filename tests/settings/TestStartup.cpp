/*
 * Checks start-up, shutdown and settings loading against a Sorvane.ini in a temporary folder, with
 * a fake host in place of the window. Data rows describe a settings file as edits to one saved
 * file, with placeholders such as {prog} for folders; fileWith applies the edits and expand fills
 * in the paths. The start-up tests write that file, call runStartup and compare the strings and
 * options it fills, and the shutdown tests go on to save and read the file back. Others hold
 * loadSettings to the same results without a host, and check which path settingsFilePath picks.
 */
#include "SettingsFixture.h"

#include "settings/AnalysisOutput.h"
#include "core/ImageProbe.h"
#include "settings/SettingsFile.h"
#include "settings/Startup.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

namespace {

// Resolves symbolic links, because QDir::currentPath() can spell the temporary folder differently
// from QTemporaryDir. canonicalFilePath() gives an empty string for a path that does not exist, so
// the expected folder has to be there, as prog, other and elsewhere are after init.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Every option and fragment, to compare two option sets whole.
QStringList snapshot(const OptionSet &options)
{
    QStringList out;
    // Each entry carries the option's name, as in "name=value", so a mismatch between two lists
    // shows which option differs.
    for (const OptionInfo &info : optionTable())
        out.append(optionName(info.id) + u'=' + (isTextOption(info.id) ? options.text(info.id)
                                                                         : QString::number(options.value(info.id))));
    // The fragments have getters of their own. With them in the list, two sets with equal option
    // values but one stale fragment still compare unequal.
    out << options.borderAttr() << options.altAttr() << options.afterTagText() << options.outHtmlName();
    return out;
}

} // namespace

// Qt Test pairs a test with its _data slot by name and calls init and cleanup around each data
// row. The _data slot runs before init has made the folder for its rows, so the tables write the
// temporary folders as placeholders and the test bodies expand them.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startup_data();
    void startup();
    void analysisOutputWithOrWithoutBinding_data();
    void analysisOutputWithOrWithoutBinding();
    void settingsFileThatIsAFolder();
    void shutDown_data();
    void shutDown();
    void saveNowTakesTheSnapshotInAnyMode();

    void loaderTakesTheFileAsStartupDoes_data();
    void loaderTakesTheFileAsStartupDoes();
    void loaderSaysWhatFellBack_data();
    void loaderSaysWhatFellBack();

    void settingsPlace_data();
    void settingsPlace();
    void settingsPlaceOfThisMachine();

private:
    // Builds a path without creating or checking anything, so dir("gone") can name a missing
    // folder. It needs m_dir and so works only once init has run.
    QString dir(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    QString expand(QString text) const;
    QStringList fileWith(const QStringList &edits, int lineCount) const;
    QString m_savedCurrent;
    // Owns the current row's folder, which is deleted with its contents when init replaces this
    // pointer or the test object goes away.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStartup::initTestCase()
{
    // Has to be read before the first init, which moves the process into a temporary folder.
    m_savedCurrent = QDir::currentPath();
}

void TestStartup::init()
{
    // The assignment destroys the previous row's folder, so no settings file carries over from row
    // to row. "gone" is left out of the folders made below, which makes {gone} a missing folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const char *name : {"prog", "other", "elsewhere"})
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromUtf8(name)));
    // Where the process stands when the program starts, and so where the folder list opens.
    QVERIFY(QDir::setCurrent(dir("elsewhere")));
}

void TestStartup::cleanup()
{
    // Leaves the temporary folder before the next init deletes it; otherwise the process would
    // stand in a folder that no longer exists.
    QDir::setCurrent(m_savedCurrent);
}

QString TestStartup::expand(QString text) const
{
    // The extra slash turns /tmp/x/prog into //tmp/x/prog. Start-up is expected to handle that as
    // a network folder, while the system still finds the same folder on disk.
    text.replace(QStringLiteral("{netprog}"), u'/' + dir("prog"));
    text.replace(QStringLiteral("{netother}"), u'/' + dir("other"));
    // The braces belong to the search text, so "{prog}" does not match inside "{netprog}" and the
    // order of the replacements does not matter.
    for (const char *name : {"prog", "other", "elsewhere", "gone"})
        text.replace(u'{' + QString::fromUtf8(name) + u'}', dir(name));
    return text;
}

// The saved file with edits "N=line" (line N replaced) or "record=" (lines 8 to 45 emptied).
QStringList TestStartup::fileWith(const QStringList &edits, int lineCount) const
{
    QStringList file = fixture::savedFile();
    for (const QString &edit : edits) {
        // Only the first '=' separates, so a line may hold more of them: "44=E\"<P ALIGN=..."
        // gives key 44 and a line that still contains "ALIGN=". Nothing after the '=', as in "5=",
        // empties the line. Keys count from 1 and the list from 0, so "43=4" sets file[42].
        const QString key = edit.section(u'=', 0, 0);
        const QString line = edit.section(u'=', 1);
        if (key == u"record") {
            for (int i = 7; i < file.size(); ++i)
                file[i].clear();
        } else {
            file[key.toInt() - 1] = line;
        }
    }
    // Done after the edits, so that placeholders in the saved lines and in the replacements both
    // become paths.
    for (QString &line : file)
        line = expand(line);
    return lineCount < 0 ? file : file.mid(0, lineCount);
}

void TestStartup::startup_data()
{
    // The columns up to refuseFolder set the scene. QTEST finds a column by name and needs its
    // type to match the compared value, which is why aspect is an int and absHeight a QString.
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("readMe");
    QTest::addColumn<bool>("networkProgramDir");
    QTest::addColumn<bool>("refuseFolder");
    // expected
    QTest::addColumn<QString>("startDir");
    QTest::addColumn<QString>("startDirMode");
    QTest::addColumn<QString>("currentDir");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("outDir");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("settingsMode");
    QTest::addColumn<bool>("recovered");
    QTest::addColumn<QString>("absHeight"); // line 42
    QTest::addColumn<int>("aspect");        // line 43
    QTest::addColumn<int>("messages");

    const QString editor = defaultEditorPath();
    const QString saved = QStringLiteral("my-editor --new");
    const QString images = QStringLiteral("*.jpg;*.gif");
    const QString pages = QStringLiteral("*.htm;*.html");
    const QStringList none;

    // A missing file is not a failure, so recovered is false. The 120 and 3 near the end are what
    // the two options hold when no record is applied; 77 and 0 in later rows show that the saved
    // record was.
    QTest::newRow("first run") << false << none << -1 << true << false << false
        << "{prog}" << "Current" << "{prog}" << editor << images << "SorvaneOut" << "False" << "Default"
        << false << "120" << 3 << 0;
    QTest::newRow("saved at the last exit") << true << none << -1 << true << false << false
        << "{other}" << "Specific" << "{other}" << saved << pages << "Out" << "True" << "LastExit"
        << false << "77" << 0 << 0;
    // A start folder that is missing, or empty as in the next row, gives way to the program
    // folder, yet the mode stays Specific and the rest of the file is used as saved.
    QTest::newRow("start folder deleted since") << true << textList({"2=\"{gone}\""}) << -1 << true << false << false
        << "{prog}" << "Specific" << "{prog}" << saved << pages << "Out" << "True" << "LastExit"
        << false << "77" << 0 << 0;
    QTest::newRow("empty start folder") << true << textList({"2=\"\""}) << -1 << true << false << false
        << "{prog}" << "Specific" << "{prog}" << saved << pages << "Out" << "True" << "LastExit"
        << false << "77" << 0 << 0;
    QTest::newRow("specific in lower case") << true << textList({"3=\"specific\""}) << -1 << true << false << false
        << "{other}" << "Current" << "{other}" << saved << pages << "Out" << "True" << "LastExit"
        << false << "77" << 0 << 0;
    QTest::newRow("20 lines") << true << none << 20 << true << false << false
        << "{prog}" << "Current" << "{elsewhere}" << editor << images << "SorvaneOut" << "False" << "LastExit"
        << true << "120" << 3 << 0;
    QTest::newRow("44 lines") << true << none << 44 << true << false << false
        << "{prog}" << "Current" << "{elsewhere}" << editor << images << "SorvaneOut" << "False" << "LastExit"
        << true << "120" << 3 << 0;
    QTest::newRow("empty text on line 5") << true << textList({"5=\"\""}) << -1 << true << false << false
        << "{other}" << "Specific" << "{other}" << saved << pages << "SorvaneOut" << "True" << "LastExit"
        << false << "77" << 0 << 0;
    QTest::newRow("empty line 5") << true << textList({"5="}) << -1 << true << false << false
        << "{other}" << "Specific" << "{other}" << saved << pages << "SorvaneOut" << "True" << "LastExit"
        << false << "77" << 0 << 0;
    QTest::newRow("unknown word on line 6") << true << textList({"6=\"yes\""}) << -1 << true << false << false
        << "{other}" << "Specific" << "{other}" << saved << pages << "Out" << "False" << "LastExit"
        << false << "77" << 0 << 0;
    // StartDir keeps the network path, but the folder list is not moved there, so the current
    // folder remains {elsewhere}. The next row expects the same for the program's own folder.
    QTest::newRow("network start folder") << true << textList({"2=\"{netother}\""}) << -1 << true << false << false
        << "{netother}" << "Specific" << "{elsewhere}" << saved << pages << "Out" << "True" << "LastExit"
        << false << "77" << 0 << 0;
    QTest::newRow("network program folder") << false << none << -1 << true << true << false
        << "{netprog}" << "Current" << "{elsewhere}" << editor << images << "SorvaneOut" << "False" << "Default"
        << false << "120" << 3 << 0;
    // When the host refuses the folder, the editor and filter from the file stay in force, while
    // the start folder, output folder and record values are the defaults.
    QTest::newRow("folder list cannot enter") << true << none << -1 << true << false << true
        << "{prog}" << "Current" << "{elsewhere}" << saved << pages << "SorvaneOut" << "False" << "LastExit"
        << true << "120" << 3 << 0;
    QTest::newRow("OptAspect 4") << true << textList({"43=4"}) << -1 << true << false << false
        << "{prog}" << "Current" << "{other}" << saved << pages << "SorvaneOut" << "False" << "LastExit"
        << true << "77" << 3 << 0;
    // Mode Default keeps the record out of the options, hence 120 and 3, but the folders, editor,
    // filter and replace setting from the file still apply.
    QTest::newRow("mode Default keeps the window's options") << true << textList({"7=\"Default\""}) << -1 << true
        << false << false << "{other}" << "Specific" << "{other}" << saved << pages << "Out" << "True" << "Default"
        << false << "120" << 3 << 0;
    // Emptied record lines are no error. They are read as empty text and 0, and these replace the
    // 120 and 3.
    QTest::newRow("mode Now with an empty record") << true << textList({"7=\"Now\"", "record="}) << -1 << true
        << false << false << "{other}" << "Specific" << "{other}" << saved << pages << "Out" << "True" << "Now"
        << false << "" << 0 << 0;
    // Only the exact word Default holds the record back. "default" is kept as written and the
    // record is applied, giving 77 and 0.
    QTest::newRow("edited mode word applies") << true << textList({"7=\"default\""}) << -1 << true << false << false
        << "{other}" << "Specific" << "{other}" << saved << pages << "Out" << "True" << "default"
        << false << "77" << 0 << 0;
    QTest::newRow("read-me missing") << false << none << -1 << false << false << false
        << "{prog}" << "Current" << "{prog}" << editor << images << "SorvaneOut" << "False" << "Default"
        << false << "120" << 3 << 1;
    // Two prompts, and the test expects the read-me text in both: the missing read-me is reported
    // once more when start-up falls back, and no prompt speaks of the bad value.
    QTest::newRow("read-me missing and a bad value") << true << textList({"43=4"}) << -1 << false << false << false
        << "{prog}" << "Current" << "{other}" << saved << pages << "SorvaneOut" << "False" << "LastExit"
        << true << "77" << 3 << 2;
}

void TestStartup::startup()
{
    QFETCH(bool, hasFile);
    QFETCH(QStringList, edits);
    QFETCH(int, lineCount);
    QFETCH(bool, readMe);
    QFETCH(bool, networkProgramDir);
    QFETCH(bool, refuseFolder);

    // The path with the double slash leads to the same folder, so the files below can be put there
    // through the plain path.
    const QString programDir = networkProgramDir ? expand(QStringLiteral("{netprog}")) : dir("prog");
    if (hasFile)
        QVERIFY(fixture::put(dir("prog/Sorvane.ini"), crlfFile(fileWith(edits, lineCount))));
    if (readMe)
        QVERIFY(fixture::put(dir("prog/Sorvane.txt"), QStringLiteral("お読みください\r\n").toUtf8()));

    fixture::FakeHost host(QDir::currentPath());
    host.refuse = refuseFolder;
    OptionSet options;
    options.setValue(Option::OptBorder, 0); // fragments from an earlier life must not survive
    options.setValue(Option::OptBorder, 1);
    options.setText(Option::TxtBorder, QStringLiteral("0"));
    ProgramStrings strings;
    SavedOptions record;
    // A failed status means that start-up fell back, not that it stopped, so the strings and
    // options are checked in either case.
    const Status outcome = runStartup(host, programDir, options, strings, record);

    QFETCH(QString, startDir);
    // Compared as text, so that the double slash of a network path counts. The current folder goes
    // through canonical instead, since only the place matters there.
    QCOMPARE(strings.StartDir, expand(startDir));
    QTEST(strings.StartDirMode, "startDirMode");
    QFETCH(QString, currentDir);
    QCOMPARE(canonical(strings.CurrentDir), canonical(expand(currentDir)));
    QCOMPARE(canonical(host.folder), canonical(expand(currentDir)));
    QTEST(strings.EditorPath, "editor");
    QTEST(strings.StartFilter, "filter");
    QTEST(host.patterns.last(), "filter");
    QTEST(strings.AnalysisOutDir, "outDir");
    QTEST(strings.ReplaceInPlace, "replace");
    QTEST(strings.SettingsMode, "settingsMode");
    QTEST(outcome.failed(), "recovered");
    QTEST(options.text(Option::TxtAbsHeight), "absHeight");
    QTEST(options.value(Option::OptAspect), "aspect");

    // The output folder and its check box exist both as options and as strings. The two copies
    // must agree in recovered rows too, and the box is ticked only for the string "True".
    QCOMPARE(options.text(Option::TxtSorvaneOut), strings.AnalysisOutDir);
    QCOMPARE(options.value(Option::ChkAnlyzeOutDir), strings.ReplaceInPlace == u"True" ? 1 : 0);
    QCOMPARE(strings.SettingsPath, JoinPath(QStringLiteral("Sorvane.ini"), programDir));
    QCOMPARE(strings.HelpFilePath, JoinPath(QStringLiteral("Sorvane.hlp"), programDir));

    QFETCH(int, messages);
    QCOMPARE(host.prompts.asked().size(), messages);
    for (const Prompt &prompt : host.prompts.asked()) {
        QCOMPARE(prompt.text, QStringLiteral("Sorvane.txtがありません。"));
        QCOMPARE(prompt.icon, Icon::Information);
        QCOMPARE(prompt.buttons, Buttons::Ok);
    }
    if (readMe)
        QCOMPARE(host.readMes.last(), QStringLiteral("お読みください\r\n"));
    else
        QVERIFY(host.readMes.isEmpty());

    // The fragments start over before any saved option is applied.
    if (strings.SettingsMode == u"Default")
        QCOMPARE(options.borderAttr(), QStringLiteral(" BORDER=\"0\""));
}

void TestStartup::analysisOutputWithOrWithoutBinding_data()
{
    QTest::addColumn<QString>("line5");
    QTest::addColumn<QString>("line6");
    QTest::addColumn<QString>("outDir");
    QTest::addColumn<QString>("replace");
    QTest::newRow("as saved") << "\"Out\"" << "\"True\"" << "Out" << "True";
    QTest::newRow("default values") << "\"SorvaneOut\"" << "\"False\"" << "SorvaneOut" << "False";
    QTest::newRow("empty folder name") << "\"\"" << "\"False\"" << "SorvaneOut" << "False";
    // "true" is not carried through as written: the string becomes "False" and the check box stays
    // clear.
    QTest::newRow("True in another case") << "\"Out\"" << "\"true\"" << "Out" << "False";
}

// Whoever owns the window may bind the two controls to their strings; start-up must give the same
// strings either way.
void TestStartup::analysisOutputWithOrWithoutBinding()
{
    QFETCH(QString, line5);
    QFETCH(QString, line6);
    QVERIFY(fixture::put(dir("prog/Sorvane.ini"),
                         crlfFile(fileWith({u"5=" + line5, u"6=" + line6}, -1))));
    // Each round gets fresh options and strings, so the bound round cannot inherit values from the
    // unbound one. The binding is made before runStartup so that it is in place while start-up
    // sets the controls.
    for (const bool bound : {false, true}) {
        fixture::FakeHost host(QDir::currentPath());
        OptionSet options;
        ProgramStrings strings;
        SavedOptions record;
        if (bound)
            bindAnalysisOutput(options, strings.AnalysisOutDir, strings.ReplaceInPlace);
        (void)runStartup(host, dir("prog"), options, strings, record);
        QTEST(strings.AnalysisOutDir, "outDir");
        QTEST(strings.ReplaceInPlace, "replace");
        QTEST(options.text(Option::TxtSorvaneOut), "outDir");
        QCOMPARE(options.isChecked(Option::ChkAnlyzeOutDir), strings.ReplaceInPlace == u"True");
    }
}

void TestStartup::settingsFileThatIsAFolder()
{
    // A folder under the file's name can be neither read nor written as a file. That provokes both
    // errors without changing permissions, which would not stop root.
    QVERIFY(QDir(dir("prog")).mkdir(QStringLiteral("Sorvane.ini")));
    fixture::FakeHost host(QDir::currentPath());
    OptionSet options;
    ProgramStrings strings;
    SavedOptions record;
    QVERIFY(runStartup(host, dir("prog"), options, strings, record).failed());
    QCOMPARE(strings.StartDir, dir("prog"));

    bool helpClosed = false;
    // Closing the help must not depend on the save, so the callback has to run even though this
    // save fails.
    const Status saved = runShutdown(options, strings, record, [&] { helpClosed = true; });
    QVERIFY(saved.failed());
    QVERIFY(saved.error().startsWith(QStringLiteral("設定を保存できませんでした。")));
    QVERIFY(saved.error().contains(dir("prog/Sorvane.ini")));
    QVERIFY(helpClosed);
    QVERIFY(QFileInfo(dir("prog/Sorvane.ini")).isDir());
}

void TestStartup::shutDown_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("startDirMode");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<QString>("line43");

    // After start-up the user changes OptAspect to 2 and moves the browser to {elsewhere}.
    QTest::newRow("LastExit takes the snapshot") << "LastExit" << "Current" << "\"{elsewhere}\"" << "2";
    QTest::newRow("Now writes the record back") << "Now" << "Current" << "\"{elsewhere}\"" << "0";
    QTest::newRow("Default writes the record back") << "Default" << "Current" << "\"{elsewhere}\"" << "0";
    QTest::newRow("Specific keeps the start folder") << "LastExit" << "Specific" << "\"{other}\"" << "2";
    QTest::newRow("edited mode word does not capture") << "lastexit" << "Current" << "\"{elsewhere}\"" << "0";
}

void TestStartup::shutDown()
{
    QFETCH(QString, mode);
    QFETCH(QString, startDirMode);
    const QStringList file = fileWith({u"7=\"" + mode + u'"', u"3=\"" + startDirMode + u'"'}, -1);
    QVERIFY(fixture::put(dir("prog/Sorvane.ini"), crlfFile(file)));

    fixture::FakeHost host(QDir::currentPath());
    OptionSet options;
    ProgramStrings strings;
    SavedOptions record;
    QVERIFY(runStartup(host, dir("prog"), options, strings, record).ok());
    options.setValue(Option::OptAspect, 2);
    strings.CurrentDir = dir("elsewhere"); // kept by the folder list's change handler

    int helpClosed = 0;
    QVERIFY(runShutdown(options, strings, record, [&] { ++helpClosed; }).ok());
    QCOMPARE(helpClosed, 1);

    QStringList expected = file;
    QFETCH(QString, line2);
    QFETCH(QString, line43);
    expected[1] = expand(line2);
    expected[42] = line43;
    // Splitting 53 lines that each end in CR LF leaves an empty 54th part, so only the first 53
    // are compared with the expected lines.
    const QStringList written = QString::fromUtf8(fixture::contents(dir("prog/Sorvane.ini"))).split(QStringLiteral("\r\n"));
    QCOMPARE(written.mid(0, 53), expected);
    QCOMPARE(written.size(), 54); // the last line ends in CR LF too
}

void TestStartup::saveNowTakesTheSnapshotInAnyMode()
{
    fixture::FakeHost host(QDir::currentPath());
    OptionSet options;
    ProgramStrings strings;
    SavedOptions record;
    (void)runStartup(host, dir("prog"), options, strings, record); // first run: mode "Default"
    strings.CurrentDir = dir("other");
    options.setText(Option::TxtHeader, QStringLiteral("<P CLASS=\"x\">\r\n"));
    QVERIFY(saveAtOnce(options, strings, record).ok());

    const QStringList written = QString::fromUtf8(fixture::contents(dir("prog/Sorvane.ini"))).split(QStringLiteral("\r\n"));
    QCOMPARE(written.at(1), u'"' + dir("other") + u'"');
    QCOMPARE(written.at(6), QStringLiteral("\"Default\""));
    QCOMPARE(written.at(7), QStringLiteral("1"));
    QCOMPARE(written.at(8), QStringLiteral("\"0\""));
    // A text with quotes or line breaks is written with an E prefix and backslash escapes, which
    // keeps it on one line: the real CR LF after <P CLASS="x"> becomes the four characters \r\n.
    QCOMPARE(written.at(43), QStringLiteral("E\"<P CLASS=\\\"x\\\">\\r\\n\""));
}

// Without a window (the command-line tool) the options must end up as the window has them after
// starting with the file.
void TestStartup::loaderTakesTheFileAsStartupDoes_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("lineCount");
    QTest::newRow("saved at the last exit") << QStringList{} << -1;
    QTest::newRow("mode Default") << textList({"7=\"Default\""}) << -1;
    QTest::newRow("mode Now, empty record") << textList({"7=\"Now\"", "record="}) << -1;
    QTest::newRow("OptAspect 4") << textList({"43=4"}) << -1;
    QTest::newRow("20 lines") << QStringList{} << 20;
    QTest::newRow("empty line 5") << textList({"5="}) << -1;
    // Feeds the escaped form that saving produces through both ways of reading. The '=' inside the
    // text survives because fileWith splits at the first one only.
    QTest::newRow("header with quotes and line breaks") << textList({"44=E\"<P ALIGN=\\\"RIGHT\\\">\\r\\n\""}) << -1;
}

void TestStartup::loaderTakesTheFileAsStartupDoes()
{
    QFETCH(QStringList, edits);
    QFETCH(int, lineCount);
    QVERIFY(fixture::put(dir("prog/Sorvane.ini"), crlfFile(fileWith(edits, lineCount))));

    fixture::FakeHost host(QDir::currentPath());
    OptionSet windowOptions;
    ProgramStrings windowStrings;
    SavedOptions record;
    QVERIFY(fixture::put(dir("prog/Sorvane.txt"), "read me"));
    const Status windowOutcome = runStartup(host, dir("prog"), windowOptions, windowStrings, record);

    // The loader gets objects of its own, so agreement below cannot come from values that start-up
    // left behind.
    OptionSet options;
    ProgramStrings strings;
    SavedOptions loaded;
    const Status outcome = loadSettings(dir("prog/Sorvane.ini"), dir("prog"), options, strings, loaded);
    // A fallback must agree in its reason as well as in its result. CurrentDir is not compared: it
    // follows the folder list, and loadSettings is given no host.
    QCOMPARE(outcome.failed(), windowOutcome.failed());
    QCOMPARE(outcome.error(), windowOutcome.error());
    QCOMPARE(loaded, record);
    QCOMPARE(snapshot(options), snapshot(windowOptions));
    QCOMPARE(strings.AnalysisOutDir, windowStrings.AnalysisOutDir);
    QCOMPARE(strings.ReplaceInPlace, windowStrings.ReplaceInPlace);
    QCOMPARE(strings.SettingsMode, windowStrings.SettingsMode);
    QCOMPARE(strings.EditorPath, windowStrings.EditorPath);
    QCOMPARE(strings.StartFilter, windowStrings.StartFilter);
    QCOMPARE(strings.StartDir, windowStrings.StartDir);
    QCOMPARE(strings.StartDirMode, windowStrings.StartDirMode);
    QCOMPARE(strings.HelpFilePath, windowStrings.HelpFilePath);
}

// The command line says why the file fell back and how much of it was used: nothing when the
// file itself failed, the options before the bad value otherwise.
void TestStartup::loaderSaysWhatFellBack_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("lineCount");
    // The state is stored as an int, and the test casts load.state to match the column's type.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("failure");
    QTest::newRow("whole file") << QStringList{} << -1 << int(SettingsLoad::State::Applied) << QString();
    // The message carries the number of lines found, so its 20 has to follow lineCount.
    QTest::newRow("20 lines") << QStringList{} << 20 << int(SettingsLoad::State::FellBack)
                              << QStringLiteral("20行しかありません。保存された設定は使いません。");
    QTest::newRow("OptAspect 4") << textList({"43=4"}) << -1 << int(SettingsLoad::State::FellBack)
                                 << QStringLiteral("OptAspectIndex に 4 は使えません。これより後の設定は使いません。");
}

void TestStartup::loaderSaysWhatFellBack()
{
    QFETCH(QStringList, edits);
    QFETCH(int, lineCount);
    QVERIFY(fixture::put(dir("prog/Sorvane.ini"), crlfFile(fileWith(edits, lineCount))));
    OptionSet options;
    ProgramStrings strings;
    SavedOptions record;
    const SettingsLoad load = loadSettingsLikeStartup(dir("prog/Sorvane.ini"), dir("prog"), options, strings, record);
    QTEST(int(load.state), "state");
    QTEST(load.failure, "failure");
}

// Where the file is read and written: beside the program while its folder can be written, else in
// the user's configuration folder, whatever files are already lying in either place.
void TestStartup::settingsPlace_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<bool>("besideExists");
    QTest::addColumn<bool>("xdgExists");
    QTest::addColumn<QString>("expected"); // where the file is read and written
    QTest::addColumn<QString>("editorRead");

    const QString beside = u"{prog}/Sorvane.ini"_qs;
    const QString xdg = u"{other}/xdg/sorvane/Sorvane.ini"_qs;
    const QString home = u"{other}/home/.config/sorvane/Sorvane.ini"_qs;
    const QString xdgHome = u"{other}/xdg"_qs;
    // Expecting this editor means that no file was read. The words "beside" and "xdg" tell which
    // of the two files was.
    const QString fresh = defaultEditorPath();
    const auto row = [](const char *name, bool writable, const QString &xdgHome, bool besideExists, bool xdgExists,
                        const QString &expected, const QString &editor) {
        QTest::newRow(name) << writable << xdgHome << besideExists << xdgExists << expected << editor;
    };
    row("writable folder, first run", true, xdgHome, false, false, beside, fresh);
    row("writable folder, its file", true, xdgHome, true, false, beside, u"beside"_qs);
    row("writable folder wins over a file in the configuration folder", true, xdgHome, true, true, beside,
        u"beside"_qs);
    // The choice rests on whether the program folder is writable, not on which file exists, so the
    // file in the configuration folder is passed over and the editor stays the default.
    row("writable folder without its file: the configuration folder is not read", true, xdgHome, false, true,
        beside, fresh);
    row("installed: first run", false, xdgHome, false, false, xdg, fresh);
    row("installed: the file in $XDG_CONFIG_HOME", false, xdgHome, false, true, xdg, u"xdg"_qs);
    row("installed: a file beside the program is not the user's", false, xdgHome, true, true, xdg, u"xdg"_qs);
    row("installed, first run beside a stray file", false, xdgHome, true, false, xdg, fresh);
    // A null string stands for the unset variable; the path then comes from the home folder, as it
    // does for the relative value in the next row.
    row("installed, XDG_CONFIG_HOME unset: ~/.config", false, QString(), false, false, home, fresh);
    row("installed, XDG_CONFIG_HOME relative: ignored", false, u"rel/xdg"_qs, false, false, home, fresh);
}

void TestStartup::settingsPlace()
{
    QFETCH(bool, writable);
    QFETCH(QString, xdgConfigHome);
    QFETCH(bool, besideExists);
    QFETCH(bool, xdgExists);
    QFETCH(QString, expected);
    QFETCH(QString, editorRead);

    const QString beside = expand(u"{prog}/Sorvane.ini"_qs);
    const QString inXdg = expand(u"{other}/xdg/sorvane/Sorvane.ini"_qs);
    const auto fileWithEditor = [](const QString &editor) {
        QStringList lines = fixture::savedFile();
        lines[0] = u'"' + editor + u'"';
        return (lines.join(u"\r\n"_qs) + u"\r\n"_qs).toUtf8();
    };
    if (besideExists)
        QVERIFY(fixture::put(beside, fileWithEditor(u"beside"_qs)));
    if (xdgExists) {
        QVERIFY(QDir().mkpath(QFileInfo(inXdg).path()));
        QVERIFY(fixture::put(inXdg, fileWithEditor(u"xdg"_qs)));
    }
    // Taken before loading and saving, so the last checks can show that the place not chosen was
    // left as it was.
    const QByteArray besideBefore = fixture::contents(beside);
    const QByteArray xdgBefore = fixture::contents(inXdg);

    // The folder, its writability, the variable and the home folder are passed in, so the rows
    // depend on neither the real environment nor the real permissions.
    const QString path = settingsFilePath({dir("prog"), writable, expand(xdgConfigHome), dir("other/home")});
    QCOMPARE(path, expand(expected));

    OptionSet options;
    ProgramStrings strings;
    SavedOptions record;
    // Must succeed in the first-run rows too, where there is no file at the chosen path.
    QVERIFY(loadSettings(path, dir("prog"), options, strings, record).ok());
    QCOMPARE(strings.EditorPath, editorRead);
    // Checked only where the test did not make the folder itself: one made by mkpath above has
    // whatever permissions the process gives by default.
    if (!xdgExists && !writable) // a first run makes the folder the save needs, for this user only
        QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());

    // The place read is the place written.
    strings.EditorPath = u"saved"_qs;
    // runShutdown is given no path, so the place to write has to come from what loadSettings left
    // in its arguments. The empty callback stands for having no help to close.
    QVERIFY(!runShutdown(options, strings, record, {}).failed());
    QVERIFY(fixture::contents(path).startsWith("\"saved\"\r\n"));
    if (path != beside)
        QCOMPARE(fixture::contents(beside), besideBefore);
    if (path != inXdg)
        QCOMPARE(fixture::contents(inXdg), xdgBefore);
}

// The folder's own state and the environment, as the program and "sorvane-cli --version" take them.
void TestStartup::settingsPlaceOfThisMachine()
{
    // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
    // was set is asked separately and decides below between restoring and unsetting.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir("other").toUtf8());
    QCOMPARE(settingsFilePath(dir("prog")), dir("prog/Sorvane.ini"));
    // A folder that is not there cannot be written either, even by root, as an installed one is.
    QCOMPARE(settingsFilePath(dir("gone")), dir("other/sorvane/Sorvane.ini"));
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

// No GUI application is created; the fake host stands in for the window. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestStartup)
#include "TestStartup.moc"
