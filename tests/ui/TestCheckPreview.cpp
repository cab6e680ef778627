/*
 * Runs a real MainWindow over a temporary folder that holds one page and one GIF, and follows two
 * jobs from button click to result: the check, which fills a list that starts the editor, and the
 * preview of the analysis, which writes only after Run. init() builds a new window, settings and
 * folders for each test, and selectPage() picks the page the job works on. The preview is modal,
 * so answerPreview() must be called before the click that opens it. The command builder, the diff
 * colouring and the kind names are tested directly through data tables.
 */
#include "common/ImageFixtures.h"
#include "common/ScriptedPrompter.h"
#include "common/WriteFile.h"
#include "analyze/SizeCheck.h"
#include "core/QtJapanese.h"
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/ChangePreview.h"
#include "ui/CheckFindingsView.h"
#include "ui/EditorLaunch.h"
#include "ui/FilePanel.h"
#include "ui/MainMenu.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace sorvane;

// The check's findings in a list that opens the editor, and the preview of the analysis.
class TestCheckPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editorCommandPlaceholders_data();
    void editorCommandPlaceholders();
    void findingsListOpensTheEditorAtTheLine();
    void findingKinds_data();
    void findingKinds();
    void anotherJobHidesTheFindings();
    void previewShowsTheDiffAndRuns();
    void previewCancelledWritesNothing();
    void previewInReplacingModeSaysWhereOriginalsGo();
    void diffColours_data();
    void diffColours();

private:
    void selectPage(const QString &name);
    // Answers the preview dialog once it is up: what it showed, then Run or Cancel.
    void answerPreview(bool run);

    // The temporary folders delete themselves with their contents when init() replaces them or the
    // test object goes away.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_pages;
    std::unique_ptr<ProgramStrings> m_strings;
    std::unique_ptr<SavedOptions> m_record;
    std::unique_ptr<MainWindow> m_window;
    ScriptedPrompter m_prompter;
    // Filled by answerPreview() while the dialog is open, because the dialog is already closed
    // when the click that opened it returns.
    QString m_shownDiff;
    QString m_shownSummary;
};

void TestCheckPreview::initTestCase()
{
    installQtJapanese(*qApp);
}

void TestCheckPreview::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_pages = std::make_unique<QTemporaryDir>();
    writeFile(m_program->filePath(QStringLiteral("Sorvane.txt")), "read me\r\n");
    // The expected values further down come from this image: 81×54 in the finding, and WIDTH="81"
    // HEIGHT="54" in the diff and in the written page.
    writeFile(m_pages->filePath(QStringLiteral("a.gif")), fixtures::gif(81, 54));
    writeFile(m_pages->filePath(QStringLiteral("page.html")),
              "<HTML><BODY>\n<P>text</P>\n<IMG SRC=\"a.gif\">\n</BODY></HTML>\n");
    m_prompter = ScriptedPrompter();
    m_strings = std::make_unique<ProgramStrings>();
    m_record = std::make_unique<SavedOptions>();
    m_window = std::make_unique<MainWindow>(*m_strings, *m_record, m_program->path());
    // The scripted prompter goes in before startUp(), so a message raised during start-up cannot
    // open a real box and block the test.
    m_window->setPrompter(&m_prompter);
    (void)m_window->startUp();
    QVERIFY(m_window->filePanel().setFolder(m_pages->path()));
    m_window->filePanel().setPattern(QStringLiteral("*.html"));
    m_shownDiff.clear();
    m_shownSummary.clear();
}

void TestCheckPreview::cleanup()
{
    // The window was built on m_strings and m_record and was given m_prompter. It is destroyed
    // here because the next init() replaces those objects before it replaces the window, and
    // because at the end m_prompter, declared after m_window, would be destroyed first.
    m_window.reset();
}

void TestCheckPreview::selectPage(const QString &name)
{
    QListView *list = m_window->filePanel().fileList();
    // The selection is cleared first because Select adds to what is already selected. A name that
    // is not in the list therefore leaves nothing selected, and the job that follows would have no
    // page.
    list->selectionModel()->clearSelection();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == name)
            list->selectionModel()->select(index, QItemSelectionModel::Select);
    }
}

void TestCheckPreview::editorCommandPlaceholders_data()
{
    QTest::addColumn<QString>("editorPath");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("arguments");
    // Without {file} in the command, the file is added as the last argument. Its space does not
    // split it, since arguments are kept as a list and not as one command line.
    QTest::newRow("no placeholder: the file goes last")
        << QStringLiteral("gedit") << QStringLiteral("/s/a b.html") << 7 << QStringList{QStringLiteral("/s/a b.html")};
    QTest::newRow("line and file where the command wants them")
        << QStringLiteral("gedit +{line} {file}") << QStringLiteral("/s/a b.html") << 7
        << QStringList{QStringLiteral("+7"), QStringLiteral("/s/a b.html")};
    // Placeholders are filled inside a word too: {file}:{line} with /s/p.html and 12 gives the
    // single argument /s/p.html:12.
    QTest::newRow("file inside a word")
        << QStringLiteral("code --goto {file}:{line}") << QStringLiteral("/s/p.html") << 12
        << QStringList{QStringLiteral("--goto"), QStringLiteral("/s/p.html:12")};
    // An empty file name drops the whole word {file} instead of passing an empty argument. The
    // line number 0 is raised to 1, so +{line} becomes +1.
    QTest::newRow("no file: the word that wanted it is left out")
        << QStringLiteral("gedit +{line} {file}") << QString() << 0 << QStringList{QStringLiteral("+1")};
    // The name itself contains {line} and spaces. It has to come out unchanged, so the command is
    // split into words before the name goes in, and text that was put in is not searched for
    // placeholders again.
    QTest::newRow("a name with a placeholder's look stays one argument")
        << QStringLiteral("ed {file}") << QStringLiteral("/s/{line}; rm x.html") << 3
        << QStringList{QStringLiteral("/s/{line}; rm x.html")};
}

void TestCheckPreview::editorCommandPlaceholders()
{
    QFETCH(QString, editorPath);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QStringList, arguments);
    const std::optional<EditorCommand> command = editorCommandFor(editorPath, file, line);
    // The result is an optional, so it is checked before it is read. The table covers the
    // arguments, while the program name is checked in the findings test below.
    QVERIFY(command);
    QCOMPARE(command->arguments, arguments);
}

void TestCheckPreview::findingsListOpensTheEditorAtTheLine()
{
    selectPage(QStringLiteral("page.html"));
    auto *findings = m_window->findChild<CheckFindingsView *>(QStringLiteral("LstFindings"));
    QVERIFY(findings);
    // The list takes no room until a check has found something.
    QVERIFY(findings->isHidden());
    m_window->findChild<QPushButton *>(QStringLiteral("CmdCheckHTML"))->click();
    QCOMPARE(findings->topLevelItemCount(), 1);
    QVERIFY(!findings->isHidden());
    const QTreeWidgetItem *row = findings->topLevelItem(0);
    // The columns are page, line, kind and message. The message names the real size of the image,
    // which the check read from the GIF.
    QCOMPARE(row->text(0), QStringLiteral("page.html"));
    QCOMPARE(row->text(1), QStringLiteral("3"));
    QCOMPARE(row->text(2), QStringLiteral("サイズなし (missing-size)"));
    QVERIFY(row->text(3).contains(u"81×54"));
    // The log keeps its lines above the list.
    QVERIFY(m_window->logBox()->toPlainText().contains(u"missing-size"));
    // The list takes its room from the bottom of the log, so the two must not overlap.
    QVERIFY(m_window->logBox()->geometry().bottom() < findings->geometry().top());

    // The path is changed after the window was built and after the check ran. The test thus also
    // shows that the editor command is read when a row is activated, not earlier.
    m_strings->EditorPath = QStringLiteral("myeditor +{line} {file}");
    QString program;
    QStringList arguments;
    // The starter replaces the real process start and records what would have been run. It
    // captures locals by reference, so rows may be activated only while this function runs.
    m_window->menu().setProgramStarter([&](const QString &started, const QStringList &with) -> Status {
        program = started;
        arguments = with;
        return {};
    });
    // The signal is emitted directly, which avoids depending on whether the desktop activates
    // items by single or double click.
    emit findings->itemActivated(findings->topLevelItem(0), 0);
    QCOMPARE(program, QStringLiteral("myeditor"));
    QCOMPARE(arguments, (QStringList{QStringLiteral("+3"), m_pages->filePath(QStringLiteral("page.html"))}));
}

void TestCheckPreview::anotherJobHidesTheFindings()
{
    selectPage(QStringLiteral("page.html"));
    auto *findings = m_window->findChild<CheckFindingsView *>(QStringLiteral("LstFindings"));
    // Taken before the check, while the log still has its full height. The last comparison shows
    // that the log gets exactly this room back once the list is hidden.
    const QRect fullLog = m_window->logBox()->geometry();
    m_window->findChild<QPushButton *>(QStringLiteral("CmdCheckHTML"))->click();
    QVERIFY(!findings->isHidden());
    // Starting the analysis has to empty the list as well as hide it, since its rows describe
    // pages that the new job may change.
    m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();
    QVERIFY(findings->isHidden());
    QCOMPARE(findings->topLevelItemCount(), 0);
    QCOMPARE(m_window->logBox()->geometry(), fullLog);
}

void TestCheckPreview::answerPreview(bool run)
{
    // The click on the preview button blocks until the dialog closes, so the answer has to come
    // from the dialog's own event loop. A timer of 0 ms fires on the next pass of whichever loop
    // is running and is started again until the preview is the active modal window.
    QTimer::singleShot(0, this, [this, run] {
        // The cast gives null both when no modal window is open and when another kind of dialog is
        // in front, so a different window is not answered by mistake.
        auto *dialog = qobject_cast<ChangePreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Not up yet: look again once it is.
            answerPreview(run);
            return;
        }
        // The texts are copied before the button is clicked, because the click ends the dialog.
        m_shownDiff = dialog->findChild<QTextEdit *>(QStringLiteral("TxtPreviewDiff"))->toPlainText();
        m_shownSummary = dialog->findChild<QLabel *>(QStringLiteral("LblPreviewSummary"))->text();
        dialog->findChild<QPushButton *>(run ? QStringLiteral("CmdPreviewRun") : QStringLiteral("CmdPreviewCancel"))
            ->click();
    });
}

void TestCheckPreview::previewShowsTheDiffAndRuns()
{
    selectPage(QStringLiteral("page.html"));
    const QString logBefore = m_window->logBox()->toPlainText();
    // Armed before the click below, which does not return until the preview has been answered.
    answerPreview(true);
    m_window->findChild<QPushButton *>(QStringLiteral("CmdPreviewHTML"))->click();
    // The diff has the unified form: a header with the page's name, the old tag with a minus and
    // the new tag with a plus. The check stops before the end of the new tag, so further
    // attributes after HEIGHT would pass.
    QVERIFY(m_shownDiff.contains(u"--- a/page.html"));
    QVERIFY(m_shownDiff.contains(u"-<IMG SRC=\"a.gif\">"));
    QVERIFY(m_shownDiff.contains(u"+<IMG SRC=\"a.gif\" WIDTH=\"81\" HEIGHT=\"54\""));
    QVERIFY(m_shownSummary.contains(u"変わるページ: 1 件"));
    // Run: the real analysis wrote its page.
    QFile written(m_pages->filePath(QStringLiteral("SorvaneOut/page.html")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("WIDTH=\"81\" HEIGHT=\"54\""));
    // The log must have changed, which shows that Run went on to the analysis and did not just
    // close the dialog.
    QVERIFY(m_window->logBox()->toPlainText() != logBefore);
}

void TestCheckPreview::previewCancelledWritesNothing()
{
    selectPage(QStringLiteral("page.html"));
    const QString logBefore = m_window->logBox()->toPlainText();
    answerPreview(false);
    m_window->findChild<QPushButton *>(QStringLiteral("CmdPreviewHTML"))->click();
    // The preview works out the full change before the answer is known, so the diff is the same
    // whether Run or Cancel follows.
    QVERIFY(m_shownDiff.contains(u"+<IMG SRC=\"a.gif\" WIDTH=\"81\" HEIGHT=\"54\""));
    QVERIFY(!QFileInfo::exists(m_pages->filePath(QStringLiteral("SorvaneOut"))));
    // Hidden entries are listed as well, so a temporary or backup file left behind by the preview
    // would also fail the test.
    QCOMPARE(QDir(m_pages->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("a.gif"), QStringLiteral("page.html")}));
    QCOMPARE(m_window->logBox()->toPlainText(), logBefore);
    // Cancel in the preview is the whole answer: no further question or message follows it.
    QVERIFY(m_prompter.asked().isEmpty());
}

void TestCheckPreview::previewInReplacingModeSaysWhereOriginalsGo()
{
    // One click turns the box over from its start state. The other tests run in that state, where
    // results go into SorvaneOut and the page stays in place. After the click the page itself is
    // replaced, so the summary has to say where the original goes.
    m_window->findChild<QCheckBox *>(QStringLiteral("ChkAnlyzeOutDir"))->click();
    selectPage(QStringLiteral("page.html"));
    answerPreview(false);
    m_window->findChild<QPushButton *>(QStringLiteral("CmdPreviewHTML"))->click();
    QVERIFY2(m_shownSummary.contains(u"元のページは各フォルダの「SorvaneOut」に移します"), qPrintable(m_shownSummary));
}

void TestCheckPreview::diffColours_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("colour");
    QTest::newRow("added line is green") << QByteArray("+<IMG SRC=\"a.gif\" WIDTH=81>") << QStringLiteral("#107010");
    QTest::newRow("removed line is red") << QByteArray("-<IMG SRC=\"a.gif\">") << QStringLiteral("#b01010");
    QTest::newRow("hunk header is blue") << QByteArray("@@ -1,3 +1,3 @@") << QStringLiteral("#1f4fbf");
    // This line begins with a minus like a removed line. The file header therefore has to be
    // recognised before the test for a single minus, or it would come out red.
    QTest::newRow("file header is bold, not red") << QByteArray("--- a/page.html") << QStringLiteral("bold");
}

void TestCheckPreview::diffColours()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, colour);
    const QString html = ChangePreviewDialog::diffHtml(line + "\n <P>context</P>\n");
    // Escaping has to come before the spaces are replaced, or the ampersand of &nbsp; would be
    // escaped itself. For example, -<IMG SRC="a.gif"> becomes
    // -&lt;IMG&nbsp;SRC=&quot;a.gif&quot;&gt;.
    const QString escapedLine = QString::fromUtf8(line).toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
    // The colour or the word bold must stand directly before the closing quote of the span's
    // attribute, so it has to be the last thing in the style, with no semicolon after it.
    QVERIFY2(html.contains(colour + u"\">" + escapedLine + u"</span>"), qPrintable(html));
    // Context lines are not coloured.
    QVERIFY(html.contains(u"\n&nbsp;&lt;P&gt;context&lt;/P&gt;\n"));
}

void TestCheckPreview::findingKinds_data()
{
    // The kind travels as an int, the type findingKindWords() takes, which also spares registering
    // the enum with Qt's type system for the table.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("missing-size") << int(SizeFinding::Kind::MissingSize) << QStringLiteral("サイズなし (missing-size)");
    QTest::newRow("stale-size") << int(SizeFinding::Kind::StaleSize) << QStringLiteral("サイズ違い (stale-size)");
    QTest::newRow("missing-image") << int(SizeFinding::Kind::MissingImage) << QStringLiteral("画像なし (missing-image)");
    QTest::newRow("unknown-image") << int(SizeFinding::Kind::UnknownImage) << QStringLiteral("読めない画像 (unknown-image)");
    QTest::newRow("no-intrinsic-size") << int(SizeFinding::Kind::NoIntrinsicSize)
                                       << QStringLiteral("固有のサイズなし (no-intrinsic-size)");
    QTest::newRow("srcset-missing") << int(SizeFinding::Kind::SrcsetMissing) << QStringLiteral("候補の画像なし (srcset-missing)");
    QTest::newRow("srcset-width") << int(SizeFinding::Kind::SrcsetWidth) << QStringLiteral("候補の幅違い (srcset-width)");
    QTest::newRow("srcset-ratio") << int(SizeFinding::Kind::SrcsetRatio) << QStringLiteral("候補の縦横比違い (srcset-ratio)");
    QTest::newRow("skipped") << int(SizeFinding::Kind::Skipped) << QStringLiteral("調べていない (skipped)");
}

// The list's kind column: the Japanese words, then the name the log and the command line use.
void TestCheckPreview::findingKinds()
{
    QFETCH(int, kind);
    // QTEST compares with the column of the current row that has this name, so the expected words
    // need no QFETCH.
    QTEST(findingKindWords(kind), "words");
}

QTEST_MAIN(TestCheckPreview)
#include "TestCheckPreview.moc"
