/*
 * Exercises the main menu on a fake host window, with scripted objects answering file picks and
 * prompts and a recorder taking the editor's starts. The fixture builds a new host, menu and
 * temporary folder for each test row. Tests trigger entries by object name or call the menu
 * directly, then look at what came out: the host's counters, recorded starts, asked prompts, the
 * clipboard, the boxes or files on disk. The file dialog's extension rule and the system's error
 * text are checked on the real classes instead.
 */
#include "common/ScriptedFilePicker.h"
#include "FakeMenuHost.h"
#include "common/IndexedChild.h"
#include "common/Lines.h"
#include "common/WriteFile.h"

#include "core/TextFile.h"
#include "ui/BoxText.h"
#include "ui/FilePicker.h"
#include "ui/HelpViewer.h"
#include "ui/MainMenu.h"
#include "ui/MenuTexts.h"
#include "core/QtJapanese.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStringEncoder>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace sorvane;

namespace {

// One start as the menu requested it. Program and arguments stay apart so that tests can see how
// the editor's command line was split.
struct Started {
    QString program;
    QStringList arguments;
};

// A file that cannot be opened reads as an empty string, so a comparison with real text fails when
// the file is missing. Without the Text flag, CR LF pairs come through unchanged and can be
// checked.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Anchors at start and moves the caret length characters on; a length of 0 leaves a bare caret. A
// line break counts as one position. In "abcdef", start 1 and length 2 select "bc".
void select(QPlainTextEdit *box, int start, int length)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection takes effect only once it is set back.
    box->setTextCursor(cursor);
}

} // namespace

// QtTest finds initTestCase, init, cleanup and the _data functions by their names alone. Renaming
// one still compiles, but it then loses its role or its test loses its rows.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuTree_data();
    void menuTree();
    void shortcutsReachTheMenuWhateverHasFocus();
    void editMenuStates_data();
    void editMenuStates();
    void clipboardCommandsWorkOnTextHtml();
    void copyAllOnEmptyBoxLeavesClipboardEmpty();
    void editorCommandLine_data();
    void editorCommandLine();
    void editorThatCannotStart();
    void saveThroughDialog_data();
    void saveThroughDialog();
    void cancelledSaveWritesNothing();
    void saveDialogAddsTheFilterExtension_data();
    void saveDialogAddsTheFilterExtension();
    void htmlIsSavedInItsEncoding_data();
    void htmlIsSavedInItsEncoding();
    void saveAsksBeforeReplacing();
    void readMe_data();
    void readMe();
    void missingReadMe();
    void exitRunsShutDown();
    void helpContentsSearchAndClose();
    void helpIndexPointsIntoTheFile();
    void helpFindsTheWordsUsersType_data();
    void helpFindsTheWordsUsersType();
    void helpOpensBesideTheWindow();
    void missingHelpFileIsShownInTheViewer();
    void dialogsOpenModally();

private:
    // Finds an entry by object name, index included, as in menuFileItem(0), so that a changed
    // caption fails menuTree() and not the tests of what the entries do.
    QAction *action(const QString &name) const { return indexedChild<QAction>(m_host->window(), name); }

    // The menu is built on *m_host, so the host has to outlive it. Declaring the host first keeps
    // that order even without cleanup(), since members are destroyed in reverse.
    std::unique_ptr<FakeMenuHost> m_host;
    std::unique_ptr<MainMenu> m_menu;
    ScriptedFilePicker m_picker;
    QList<Started> m_started;
    // The starter reads this at the moment of a start, so a test can set it to false after init()
    // has already built the menu.
    bool m_startSucceeds = true;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs once before the tests, because some of them compare Qt's own dialog words and the system's
// error text in Japanese. If it fails, QtTest runs none of the test functions.
void TestMenus::initTestCase()
{
    QVERIFY2(installQtJapanese(*qApp), "Qt's Japanese translation (qt6-translations-l10n) is not installed");
}

// QtTest calls this before each data row as well as each plain test, so rows cannot affect one
// another. Folder and strings are filled in before the menu is constructed on the host.
void TestMenus::init()
{
    m_host = std::make_unique<FakeMenuHost>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_host->programFolder = m_dir->path();
    m_host->strings().EditorPath = QStringLiteral("gedit");
    // Help comes from the resources while the program folder is an empty temporary one, so tests
    // can add a read-me or saved page there without disturbing help.
    m_host->strings().HelpFilePath = QStringLiteral(SORVANE_RESOURCES_DIR "/Sorvane.hlp");
    // Assigning a new value drops leftover answers and recorded requests, while the object's
    // address, which the menu is given below, stays the same.
    m_picker = ScriptedFilePicker();
    m_started.clear();
    m_startSucceeds = true;
    m_menu = std::make_unique<MainMenu>(*m_host);
    m_menu->setFilePicker(&m_picker);
    m_menu->setProgramStarter([this](const QString &program, const QStringList &arguments) {
        // The start is recorded before the outcome is chosen, so a failed one counts in m_started
        // too. editorThatCannotStart() relies on that.
        m_started.append({program, arguments});
        return m_startSucceeds ? Status() : Status(Unexpected(QStringLiteral("理由")));
    });
    // The clipboard belongs to the whole application and would otherwise carry text from one test
    // into the next.
    QGuiApplication::clipboard()->clear();
}

// The menu goes first, while the host it was built on still exists.
void TestMenus::cleanup()
{
    m_menu.reset();
    m_host.reset();
}

void TestMenus::menuTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // The name is both the row's label and the key for finding the entry. Leaving out the shortcut
    // gives an empty key sequence, which equals what an action without a shortcut returns.
    const auto row = [](const char *name, const QString &caption, const QKeySequence &shortcut = {}) {
        QTest::newRow(name) << QString::fromLatin1(name) << caption << shortcut;
    };
    row("menuFileItem(0)", QStringLiteral("HTMLファイルの保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    row("menuFileItem(1)", QStringLiteral("ログファイルの保存(&L)"));
    row("menuFileItem(2)", QStringLiteral("終了(&X)"));
    row("menuEditItem(0)", QStringLiteral("切り取り(&W)"), QKeySequence(Qt::CTRL | Qt::Key_W));
    row("menuEditItem(1)", QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C));
    // Paste is on Ctrl+Y and cut on Ctrl+W, not on the usual V and X; a change to the common keys
    // fails here.
    row("menuEditItem(2)", QStringLiteral("張り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    row("menuEditItem(3)", QStringLiteral("エディタの起動"), QKeySequence(Qt::CTRL | Qt::Key_E));
    row("menuActionItem(0)", QStringLiteral("HTML 出力(&O)"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    row("menuActionItem(1)", QStringLiteral("HTML解析(&K)"), QKeySequence(Qt::CTRL | Qt::Key_A));
    row("menuActionItem(2)", QStringLiteral("HTML検査(&C)"), QKeySequence(Qt::CTRL | Qt::Key_T));
    row("menuActionItem(3)", QStringLiteral("変更の確認(&V)..."));
    row("menuActionItem(4)", QStringLiteral("元に戻す(&U)"));
    row("menuEnv", QStringLiteral("環境設定(&S)"));
    row("menuHelpItem(0)", QStringLiteral("目次(&C)..."));
    row("menuHelpItem(1)", QStringLiteral("ﾄﾋﾟｯｸの検索(&S)..."));
    row("menuHelpItem(2)", QStringLiteral("Read Meをﾛｸﾞｳｲﾝﾄﾞｳに開く"));
    // Index 3 has no row because it is the separator, which menuTree() checks on its own.
    row("menuHelpItem(4)", QStringLiteral("バージョン情報(&A)"));
}

void TestMenus::menuTree()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QAction *entry = action(name);
    QVERIFY(entry);
    QCOMPARE(entry->text(), caption);
    QCOMPARE(entry->shortcut(), shortcut);
    // shortcut() returns just the primary key, so a second one would slip past the comparison
    // above without this count.
    QVERIFY(entry->shortcuts().size() <= 1);
    QVERIFY(entry->isEnabled());

    // The bar itself, in order; the help menu's separator sits between read-me and About.
    QStringList bar;
    for (QAction *top : m_host->window()->menuBar()->actions())
        bar.append(top->text());
    QCOMPARE(bar, QStringList({QStringLiteral("ファイル(&F)"), QStringLiteral("HTML編集(&E)"), QStringLiteral("動作(&M)"),
                               QStringLiteral("環境設定(&S)"), QStringLiteral("ヘルプ(&H)")}));
    QVERIFY(action(QStringLiteral("menuHelpItem(3)"))->isSeparator());
}

// A focused text box normally handles keys such as Ctrl+C and Ctrl+A itself. This test shows that
// the menu gets them first and acts on the HTML box. The steps form a chain, each using the text,
// caret and clipboard the previous one left.
void TestMenus::shortcutsReachTheMenuWhateverHasFocus()
{
    QMainWindow *window = m_host->window();
    window->show();
    // Qt delivers shortcuts through the active window, so keys sent before activation could be
    // lost.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QPlainTextEdit *html = m_host->htmlBox();
    QPlainTextEdit *log = m_host->logBox();
    html->setPlainText(QStringLiteral("abcdef"));
    log->setPlainText(QStringLiteral("log text"));

    // Ctrl+C in the log box copies TextHTML's selection, not the log's.
    select(html, 1, 2);
    select(log, 0, 3);
    log->setFocus();
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));

    // Ctrl+W cuts from TextHTML while the focus is in a one-line box.
    m_host->otherBox()->setFocus();
    QTest::keyClick(m_host->otherBox(), Qt::Key_W, Qt::ControlModifier);
    // Positions 1 and 2 of "abcdef" are still selected, so cutting them leaves "adef" with the
    // caret after "a" and "bc" on the clipboard. The paste below puts "bc" back at that caret and
    // restores "abcdef".
    QCOMPARE(html->toPlainText(), QStringLiteral("adef"));

    // Ctrl+Y pastes into TextHTML at its caret.
    QTest::keyClick(log, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(html->toPlainText(), QStringLiteral("abcdef"));
    QCOMPARE(log->toPlainText(), QStringLiteral("log text"));

    // Ctrl+A starts the analysis instead of selecting everything; Ctrl+Q the output.
    html->setFocus();
    select(html, 0, 1);
    QTest::keyClick(html, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_host->analysisRuns, 1);
    // A box that had handled Ctrl+A itself would now have all of "abcdef" selected; the lone "a"
    // shows that the key never reached it.
    QCOMPARE(html->textCursor().selectedText(), QStringLiteral("a"));
    QTest::keyClick(html, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(m_host->outputRuns, 1);
    // 元に戻す has no key of its own: its entry runs it.
    action(QStringLiteral("menuActionItem(4)"))->trigger();
    QCOMPARE(m_host->restoreRuns, 1);

    // Ctrl+E starts the editor, Ctrl+S asks for a file to save to.
    QTest::keyClick(log, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_started.size(), 1);
    QTest::keyClick(log, Qt::Key_S, Qt::ControlModifier);
    // No path is queued, so this save ends as cancelled, yet the request is still recorded and its
    // filter tells an HTML save from a log save.
    QCOMPARE(m_picker.requests().size(), 1);
    QCOMPARE(m_picker.requests().first().filter, MenuTexts::htmlSaveFilter());
}

// Cut and copy follow the selection, so they share one column. Paste and the editor entry are
// expected to be enabled in both rows.
void TestMenus::editMenuStates_data()
{
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<bool>("cutAndCopy");
    QTest::newRow("nothing selected") << 0 << false;
    QTest::newRow("a selection") << 3 << true;
}

void TestMenus::editMenuStates()
{
    QFETCH(int, selectionLength);
    QFETCH(bool, cutAndCopy);
    m_host->htmlBox()->setPlainText(QStringLiteral("<IMG SRC=\"a.gif\">"));
    select(m_host->htmlBox(), 1, selectionLength);
    auto *edit = m_host->window()->findChild<QMenu *>(QStringLiteral("menuEdit"));
    QVERIFY(edit);
    // Emitting the signal stands in for opening the menu, which is when the states are worked out.
    emit edit->aboutToShow();
    QCOMPARE(action(QStringLiteral("menuEditItem(0)"))->isEnabled(), cutAndCopy);
    QCOMPARE(action(QStringLiteral("menuEditItem(1)"))->isEnabled(), cutAndCopy);
    QVERIFY(action(QStringLiteral("menuEditItem(2)"))->isEnabled());
    QVERIFY(action(QStringLiteral("menuEditItem(3)"))->isEnabled());

    // The states hold until the menu opens again, whatever the selection does meanwhile.
    select(m_host->htmlBox(), 0, selectionLength ? 0 : 2);
    QCOMPARE(action(QStringLiteral("menuEditItem(1)"))->isEnabled(), cutAndCopy);
    emit edit->aboutToShow();
    QCOMPARE(action(QStringLiteral("menuEditItem(1)"))->isEnabled(), !cutAndCopy);
}

// Runs copy, cut, paste and copy-all in turn on one text, with a no-break space in it to show that
// the character survives each of them. Focus is in the log box, so the commands must pick the HTML
// box by themselves.
void TestMenus::clipboardCommandsWorkOnTextHtml()
{
    QPlainTextEdit *html = m_host->htmlBox();
    html->setPlainText(QStringLiteral("line one\r\nline\u00a0two"));
    // The box stores CR LF as a single break, so the 8 positions from 5 on are 3 for "one", 1 for
    // the break and 4 for "line".
    select(html, 5, 8); // "one", the break and "line"
    m_host->logBox()->setFocus();
    action(QStringLiteral("menuEditItem(1)"))->trigger();
    // Qt marks a break inside a cursor's selected text with U+2029; the clipboard must hold a
    // plain line feed instead.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\nline"));

    action(QStringLiteral("menuEditItem(0)"))->trigger();
    // Read with boxText() because toPlainText() turns a no-break space into an ordinary one and
    // would hide its loss.
    QCOMPARE(boxText(html), QStringLiteral("line \u00a0two"));

    QGuiApplication::clipboard()->setText(QStringLiteral("X"));
    select(html, 0, 4);
    action(QStringLiteral("menuEditItem(2)"))->trigger();
    // The selected "line" is replaced by "X", while the space and the no-break space after it
    // remain.
    QCOMPARE(boxText(html), QStringLiteral("X \u00a0two"));

    m_menu->copyAll();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("X \u00a0two"));
    QCOMPARE(html->textCursor().selectedText(), QStringLiteral("X \u00a0two")); // stays selected
}

void TestMenus::copyAllOnEmptyBoxLeavesClipboardEmpty()
{
    // Text is put there first, so the empty result proves that copyAll() replaced the clipboard
    // and did not simply leave it alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    m_menu->copyAll();
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void TestMenus::editorCommandLine_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no output name: the editor alone") << "gedit" << "/srv/pages" << "" << "gedit" << QStringList();
    QTest::newRow("a folder") << "gedit" << "/srv/pages" << "out.htm" << "gedit" << textList({"/srv/pages/out.htm"});
    // The root already ends in a slash, so joining must not add a second one and produce
    // "//out.htm".
    QTest::newRow("a drive's root") << "gedit" << "/" << "out.htm" << "gedit" << textList({"/out.htm"});
    QTest::newRow("spaces stay in one argument")
        << "gedit" << "/srv/my pages" << "my out.htm" << "gedit" << textList({"/srv/my pages/my out.htm"});
    QTest::newRow("editor with its own arguments")
        << "kate -n --line 3" << "/srv" << "a.htm" << "kate" << textList({"-n", "--line", "3", "/srv/a.htm"});
    // Quotes hold a path with spaces together and are removed from the program name.
    QTest::newRow("quoted editor path")
        << "\"/opt/my editor/ed\" -w" << "/srv" << "a.htm" << "/opt/my editor/ed" << textList({"-w", "/srv/a.htm"});
    // The name reaches the editor as a single argument with no shell in between, so the semicolon
    // and spaces have no special meaning.
    QTest::newRow("shell characters are plain text")
        << "gedit" << "/srv" << "a.htm;rm -rf x" << "gedit" << textList({"/srv/a.htm;rm -rf x"});
}

void TestMenus::editorCommandLine()
{
    QFETCH(QString, editor);
    QFETCH(QString, folder);
    QFETCH(QString, output);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    m_host->strings().EditorPath = editor;
    m_host->folder = folder;
    m_host->options().setText(Option::TxtOutHTML, output);
    action(QStringLiteral("menuEditItem(3)"))->trigger();
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.first().program, program);
    QCOMPARE(m_started.first().arguments, arguments);
    // A start that succeeds must not prompt the user.
    QVERIFY(m_host->scripted().asked().isEmpty());
}

// Covers three cases: a start that fails with a reason, the real starter on a missing program, and
// an editor setting with nothing in it.
void TestMenus::editorThatCannotStart()
{
    m_startSucceeds = false;
    m_host->strings().EditorPath = QStringLiteral("notepad.exe");
    m_menu->startEditor();
    QCOMPARE(m_host->scripted().askedTexts(),
             QStringList{MenuTexts::editorFailed(QStringLiteral("notepad.exe"), QStringLiteral("理由"))});
    QVERIFY(m_host->scripted().askedTexts().first().contains(QStringLiteral("\n(理由)\n")));
    // The system's reason, as the user reads it: in Japanese, without the system call's name.
    const Status started = detachedStarter()(m_dir->filePath(QStringLiteral("no-editor")), {});
    QVERIFY(started.failed());
    QCOMPARE(started.error(), QStringLiteral("そのようなファイルやディレクトリはありません"));

    // A setting of nothing but spaces counts as unset. The single recorded start is still the
    // failed one for notepad.exe.
    m_host->strings().EditorPath = QStringLiteral("   ");
    m_menu->startEditor();
    QCOMPARE(m_started.size(), 1); // nothing to start
    QCOMPARE(m_host->scripted().askedTexts().last(), MenuTexts::editorNotSet());
}

void TestMenus::saveThroughDialog_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("filter");
    QTest::newRow("HTML") << "menuFileItem(0)" << true << MenuTexts::htmlSaveFilter();
    QTest::newRow("log") << "menuFileItem(1)" << false << MenuTexts::logSaveFilter();
}

// One body serves both save entries; the row decides which box is filled and which filter the
// picker must be given.
void TestMenus::saveThroughDialog()
{
    QFETCH(QString, entry);
    QFETCH(bool, html);
    QFETCH(QString, filter);
    QPlainTextEdit *box = html ? m_host->htmlBox() : m_host->logBox();
    box->setPlainText(QStringLiteral("<HTML>\r\n日本語\r\n</HTML>"));
    // The menu writes to exactly the path the picker returns. Adding an extension is the job of
    // DialogFilePicker, tested further down.
    const QString path = m_dir->filePath(QStringLiteral("saved")); // no extension is added
    m_picker.queue(path);
    action(entry)->trigger();
    QCOMPARE(m_picker.requests().size(), 1);
    QCOMPARE(m_picker.requests().first().kind, PickRequest::Kind::SaveFile);
    QCOMPARE(m_picker.requests().first().filter, filter);
    // Line breaks are written as CR LF whatever the box holds inside, and one more CR LF follows
    // the last line.
    QCOMPARE(readAll(path), QStringLiteral("<HTML>\r\n日本語\r\n</HTML>\r\n"));
    QVERIFY(m_host->scripted().asked().isEmpty());
}

void TestMenus::cancelledSaveWritesNothing()
{
    m_host->htmlBox()->setPlainText(QStringLiteral("page"));
    m_menu->saveHtml(); // the picker answers nothing: cancelled
    // The folder is new for this test, so finding it empty rules out a stray file under whatever
    // name.
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QVERIFY(m_host->scripted().asked().isEmpty());
    QCOMPARE(m_host->htmlBox()->toPlainText(), QStringLiteral("page"));
}

// The entry column is the zero-based place of a filter in the dialog's list: with the HTML filter,
// 0 adds .htm and 1 adds .html. A name typed with an extension of its own stays as it is.
void TestMenus::saveDialogAddsTheFilterExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    const QString html = MenuTexts::htmlSaveFilter();
    QTest::newRow("*.htm chosen") << html << 0 << QStringLiteral("saved_page") << QStringLiteral("saved_page.htm");
    QTest::newRow("*.html chosen") << html << 1 << QStringLiteral("saved_page") << QStringLiteral("saved_page.html");
    QTest::newRow("own extension kept") << html << 0 << QStringLiteral("page.txt") << QStringLiteral("page.txt");
    QTest::newRow("log") << MenuTexts::logSaveFilter() << 0 << QStringLiteral("run") << QStringLiteral("run.log");
    QTest::newRow("any file adds nothing") << MenuTexts::editorFilter() << 1 << QStringLiteral("vi") << QStringLiteral("vi");
}

void TestMenus::saveDialogAddsTheFilterExtension()
{
    // The real dialog, typed into as a user does.
    QFETCH(QString, filter);
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QStringList labels;
    // Has to be scheduled before pick(), which does not return until the dialog closes. The timer
    // fires inside the dialog's own event loop, when it is the active modal widget. Capturing by
    // reference works because this function is still waiting in pick() then.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The labels are copied while the dialog is open and compared after pick() has returned.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labels.append(label->text());
        dialog->selectNameFilter(dialog->nameFilters().at(entry));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    DialogFilePicker picker;
    const QString chosen =
        picker.pick(m_host->window(), {PickRequest::Kind::SaveFile, MenuTexts::saveCaption(), filter, m_dir->path()});
    QCOMPARE(chosen, QDir::toNativeSeparators(m_dir->filePath(saved)));
    // The dialog's own words are Japanese too.
    QVERIFY2(labels.contains(QStringLiteral("ファイルの種類:")), qPrintable(labels.join(u',')));
}

// The rows set the order of choice: the charset declared in the text, then the encoding of the
// analysed page, then UTF-8. The told column says whether the user must be informed that the
// chosen encoding could not be used.
void TestMenus::htmlIsSavedInItsEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("pageEncoding");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("told");
    const auto page = [](const char *charset, const QString &body) {
        return QStringLiteral("<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">"
                              "</HEAD>\r\n<BODY>%2</BODY></HTML>")
            .arg(QLatin1String(charset), body);
    };
    // The circled digit lies outside JIS X 0208, so the Japanese encodings are tested with more
    // than the basic characters.
    const QString japanese = QStringLiteral("日本語のページ ①");
    QTest::newRow("declared EUC-JP") << page("EUC-JP", japanese) << QByteArray() << QByteArray("EUC-JP") << false;
    QTest::newRow("declared Shift_JIS") << page("Shift_JIS", japanese) << QByteArray() << QByteArray("Shift_JIS") << false;
    QTest::newRow("declaration wins over the page read")
        << page("utf-8", japanese) << QByteArray("EUC-JP") << QByteArray("UTF-8") << false;
    QTest::newRow("analysed page without a declaration")
        << (u"<P>" + japanese + u"</P>") << QByteArray("EUC-JP") << QByteArray("EUC-JP") << false;
    // EUC-JP cannot hold the Hangul, so the whole page is written as UTF-8 and none of its
    // characters is replaced.
    QTest::newRow("does not fit: UTF-8, and said")
        << page("EUC-JP", QStringLiteral("日本語と한국어")) << QByteArray() << QByteArray("UTF-8") << true;
    QTest::newRow("no declaration") << (u"<P>" + japanese + u"</P>") << QByteArray() << QByteArray("UTF-8") << false;
    // The title's 300 characters take 900 bytes in UTF-8, so the declaration stands far into the
    // text and must still be found.
    QTest::newRow("declared after a long Japanese title")
        << (u"<TITLE>" + QString(300, u'京') + u"</TITLE>" + page("EUC-JP", japanese)) << QByteArray()
        << QByteArray("EUC-JP") << false;
}

// Compares raw bytes with what Qt's encoder makes of the box's text in the expected encoding, so a
// right-looking page in the wrong encoding fails.
void TestMenus::htmlIsSavedInItsEncoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, pageEncoding);
    QFETCH(QByteArray, written);
    QFETCH(bool, told);
    m_host->htmlBox()->setPlainText(text);
    m_host->pageEncoding = pageEncoding;
    const QString path = m_dir->filePath(QStringLiteral("page.htm"));
    m_picker.queue(path);
    m_menu->saveHtml();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringEncoder encoder(written.constData());
    const QByteArray expected = encoder.encode(crLfText(*m_host->htmlBox()) + u"\r\n");
    // Checks the expectation itself: with an unencodable character both sides could hold the same
    // substitute and still match. It comes after the conversion to QByteArray, since that is when
    // the encoding is really done.
    QVERIFY(!encoder.hasError());
    QCOMPARE(file.readAll(), expected);
    QCOMPARE(m_host->scripted().asked().size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(m_host->scripted().asked().first().icon, Icon::Information);
        // The message has to name the encoding that was declared, EUC-JP, and not just the one
        // used in its place.
        QVERIFY(m_host->scripted().askedTexts().first().contains(QStringLiteral("EUC-JP")));
    }
}

// Saves twice to an existing file. Answering No must leave the old content whole, and Yes must
// replace it, with the usual CR LF added at the end.
void TestMenus::saveAsksBeforeReplacing()
{
    const QString path = m_dir->filePath(QStringLiteral("old.htm"));
    writeFile(path, "old");
    m_host->htmlBox()->setPlainText(QStringLiteral("new"));
    m_picker.queue(path);
    m_host->scripted().queue(Answer::No);
    m_menu->saveHtml();
    QCOMPARE(m_host->scripted().askedTexts(), QStringList{TextFileMessages::overwriteQuestion()});
    QCOMPARE(readAll(path), QStringLiteral("old"));

    m_picker.queue(path);
    m_host->scripted().queue(Answer::Yes);
    m_menu->saveHtml();
    QCOMPARE(readAll(path), QStringLiteral("new\r\n"));
}

void TestMenus::readMe_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // The file's CR LF pairs come back as single line feeds, and its final break is kept.
    QTest::newRow("UTF-8") << QByteArray("Sorvane について\r\n二行目\r\n") << QStringLiteral("Sorvane について\n二行目\n");
    // As start-up shows it: a read-me written in Shift_JIS is no mojibake from the menu either.
    QTest::newRow("Shift_JIS") << QByteArray("Sorvane \x82\xC9\x82\xC2\x82\xA2\x82\xC4\r\n")
                               << QStringLiteral("Sorvane について\n");
}

void TestMenus::readMe()
{
    QFETCH(QByteArray, bytes);
    writeFile(m_dir->filePath(QStringLiteral("Sorvane.txt")), bytes);
    // Earlier text in the log box shows that the read-me replaces it and is not added after it.
    m_host->logBox()->setPlainText(QStringLiteral("a job's log"));
    action(QStringLiteral("menuHelpItem(2)"))->trigger();
    // QTEST compares with the current row's "shown" column, so that column needs no QFETCH.
    QTEST(m_host->logBox()->toPlainText(), "shown");
    QVERIFY(m_host->scripted().asked().isEmpty());
}

void TestMenus::missingReadMe()
{
    QDir(m_dir->path()).mkdir(QStringLiteral("Sorvane.txt")); // a folder of that name is no read-me
    m_host->logBox()->setPlainText(QStringLiteral("a job's log"));
    m_menu->showReadMe();
    QCOMPARE(m_host->scripted().asked().size(), 1);
    const Prompt &prompt = m_host->scripted().asked().first();
    QCOMPARE(prompt.text, QStringLiteral("Sorvane.txtがありません。"));
    QCOMPARE(prompt.icon, Icon::Information);
    QCOMPARE(prompt.buttons, Buttons::Ok);
    // A failed read-me must not cost the user the log that was there before.
    QCOMPARE(m_host->logBox()->toPlainText(), QStringLiteral("a job's log"));
}

void TestMenus::exitRunsShutDown()
{
    action(QStringLiteral("menuFileItem(2)"))->trigger();
    QCOMPARE(m_host->shutDowns, 1);
}

// Follows one viewer through its life: absent until the first help command, shown by the contents
// entry, reused by the search entry, then hidden on closing.
void TestMenus::helpContentsSearchAndClose()
{
    QVERIFY(!m_menu->helpViewer()); // closing help that was never opened is harmless
    m_menu->closeHelp();

    action(QStringLiteral("menuHelpItem(0)"))->trigger();
    HelpViewer *viewer = m_menu->helpViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->index().contents.size() >= 8);
    QVERIFY(viewer->page()->toPlainText().contains(QStringLiteral("Sorvane")));

    action(QStringLiteral("menuHelpItem(1)"))->trigger();
    QCOMPARE(m_menu->helpViewer(), viewer); // one viewer, reused
    auto *search = viewer->findChild<QLineEdit *>(QStringLiteral("HelpSearch"));
    auto *keywords = viewer->findChild<QListWidget *>(QStringLiteral("HelpKeywords"));
    QVERIFY(search && keywords);
    QVERIFY(search->text().isEmpty());
    // With an empty search field the list shows the whole index, so the typing below starts from
    // an unfiltered state.
    QCOMPARE(keywords->count(), viewer->index().keywords.size());
    for (int row = 0; row < keywords->count(); ++row)
        QVERIFY(!keywords->item(row)->isHidden());

    // A part of a keyword narrows the list; Enter shows the first match.
    QTest::keyClicks(search, QStringLiteral("ini"));
    int shown = 0;
    for (int row = 0; row < keywords->count(); ++row) {
        if (!keywords->item(row)->isHidden()) {
            ++shown;
            QVERIFY(keywords->item(row)->text().contains(QStringLiteral("ini"), Qt::CaseInsensitive));
        }
    }
    QVERIFY(shown >= 1);
    QTest::keyClick(search, Qt::Key_Return);
    // Each list item keeps its anchor under UserRole. Enter loads the current item's topic, so the
    // page's fragment must equal that anchor.
    QCOMPARE(viewer->page()->source().fragment(), keywords->currentItem()->data(Qt::UserRole).toString());

    m_menu->closeHelp();
    // Closing hides the viewer and does not delete it, which is why the pointer can still be used
    // here.
    QVERIFY(!viewer->isVisible());
}

// Checks the shipped help file itself: a keyword whose anchor matches no id in the page would lead
// nowhere.
void TestMenus::helpIndexPointsIntoTheFile()
{
    const QString html = readAll(m_host->strings().HelpFilePath);
    const HelpIndex index = parseHelpIndex(html);
    QVERIFY(index.keywords.size() >= 30);
    QStringList found;
    for (const HelpEntry &entry : index.keywords) {
        QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(entry.anchor)), qPrintable(entry.anchor));
        found.append(entry.text);
    }
    // Every tab, both jobs, the dialog, the settings file and the command-line tool are in it.
    for (const QString &word : {QStringLiteral("ﾌｧｲﾙ選択"), QStringLiteral("設定1"), QStringLiteral("設定2"),
                                QStringLiteral("設定3"), QStringLiteral("HTML"), QStringLiteral("ログ"),
                                QStringLiteral("HTML出力"), QStringLiteral("HTML解析"), QStringLiteral("環境設定"),
                                QStringLiteral("Sorvane.ini"), QStringLiteral("sorvane-cli")}) {
        // The comparison is exact, so half-width words in the list above must be spelled as they
        // are in the index.
        QVERIFY2(found.contains(word), qPrintable(word));
    }
}

// Pairs what a user may type with the topic that must be offered. Letter case and character width
// must not matter: full-width ファイル選択 has to find the half-width ﾌｧｲﾙ選択.
void TestMenus::helpFindsTheWordsUsersType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("テーブル") << QStringLiteral("テーブル") << QStringLiteral("opt-table");
    QTest::newRow("inside a keyword") << QStringLiteral("TABLE") << QStringLiteral("opt-table");
    QTest::newRow("幅") << QStringLiteral("幅") << QStringLiteral("opt-abssize");
    QTest::newRow("高さ") << QStringLiteral("高さ") << QStringLiteral("opt-abssize");
    QTest::newRow("サイズ") << QStringLiteral("サイズ") << QStringLiteral("job-output");
    QTest::newRow("文字コード") << QStringLiteral("文字コード") << QStringLiteral("job-analysis");
    QTest::newRow("上書き") << QStringLiteral("上書き") << QStringLiteral("save");
    QTest::newRow("設定ファイル") << QStringLiteral("設定ファイル") << QStringLiteral("settings-file");
    QTest::newRow("full-width for half-width") << QStringLiteral("ファイル選択") << QStringLiteral("tab-files");
    QTest::newRow("lower case") << QStringLiteral("width") << QStringLiteral("opt-abssize");
}

void TestMenus::helpFindsTheWordsUsersType()
{
    QFETCH(QString, typed);
    QFETCH(QString, anchor);
    m_menu->helpSearch();
    HelpViewer *viewer = m_menu->helpViewer();
    auto *search = viewer->findChild<QLineEdit *>(QStringLiteral("HelpSearch"));
    auto *keywords = viewer->findChild<QListWidget *>(QStringLiteral("HelpKeywords"));
    search->setText(typed); // as typed through an input method
    // Collects the anchors of the entries still visible. One word may match several, so the
    // expected topic need only be among them, and Enter may open whichever of them comes first.
    QStringList anchors;
    for (int row = 0; row < keywords->count(); ++row) {
        if (!keywords->item(row)->isHidden())
            anchors.append(keywords->item(row)->data(Qt::UserRole).toString());
    }
    QVERIFY2(anchors.contains(anchor), qPrintable(typed + u": " + anchors.join(u',')));
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(anchors.contains(viewer->page()->source().fragment()));
}

// Help may cover part of the window on a small screen, but never the menu bar, and it must stay
// wholly on the screen.
void TestMenus::helpOpensBesideTheWindow()
{
    QMainWindow *window = m_host->window();
    window->menuBar(); // the menus the help must leave in reach
    const QRect area = window->screen()->availableGeometry();
    // Near the top left corner, the free space lies to the window's right.
    window->move(area.topLeft() + QPoint(20, 20));
    window->show();
    // Frame sizes and positions can be relied on only after the window system has shown the
    // window; the same goes for the viewer below.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_menu->helpContents();
    HelpViewer *viewer = m_menu->helpViewer();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const QRect help = viewer->frameGeometry();
    const QMenuBar *bar = window->menuBar();
    // The bar's own geometry is relative to its window while the viewer's frame is in screen
    // coordinates, so the bar is mapped to the screen before comparing.
    const QRect menu(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY2(!help.intersects(menu), qPrintable(QStringLiteral("help at %1,%2").arg(help.left()).arg(help.top())));
    QVERIFY2(area.contains(help), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(help.left()).arg(help.top()).arg(help.width()).arg(help.height()).arg(area.width()).arg(area.height())));
    // With the screen's right edge at 1919 and the window's at 820, 1099 pixels are free and no
    // overlap is allowed. With the edge at 1279, 459 are left, and help must merely start further
    // right than the window does.
    if (area.right() - window->frameGeometry().right() >= 880) // room for the whole viewer beside it
        QVERIFY(!help.intersects(window->frameGeometry()));
    else
        QVERIFY(help.left() > window->frameGeometry().left());
}

// A missing help file is reported inside the viewer, with an empty index and no prompt, and must
// not be remembered as missing.
void TestMenus::missingHelpFileIsShownInTheViewer()
{
    m_host->strings().HelpFilePath = m_dir->filePath(QStringLiteral("Sorvane.hlp"));
    m_menu->helpSearch();
    QVERIFY(m_menu->helpViewer()->page()->toPlainText().contains(QStringLiteral("ヘルプファイルが見つかりません。")));
    QVERIFY(m_menu->helpViewer()->index().keywords.isEmpty());
    QVERIFY(m_host->scripted().asked().isEmpty()); // no message box of the program's own

    // Put back, the file is read at the next command.
    QFile::copy(QStringLiteral(SORVANE_RESOURCES_DIR "/Sorvane.hlp"), m_host->strings().HelpFilePath);
    m_menu->helpContents();
    QVERIFY(!m_menu->helpViewer()->index().keywords.isEmpty());
}

void TestMenus::dialogsOpenModally()
{
    QStringList seen;
    // To be called before the entry is triggered, since trigger() does not return while the modal
    // dialog is open. The button name is captured by value because the argument is gone when the
    // timer fires; seen outlives both dialogs.
    const auto closeModal = [&seen](const QString &button) {
        QTimer::singleShot(0, [&seen, button] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            seen.append(modal->objectName());
            auto *press = modal->findChild<QPushButton *>(button);
            QVERIFY(press);
            press->click();
        });
    };
    m_host->window()->show();
    closeModal(QStringLiteral("CmdCancel"));
    action(QStringLiteral("menuEnv"))->trigger();
    closeModal(QStringLiteral("CmdOK"));
    action(QStringLiteral("menuHelpItem(4)"))->trigger();
    // One name per dialog, in the order triggered, shows that each was open and modal when its
    // button was pressed.
    QCOMPARE(seen, QStringList({QStringLiteral("FrmEnvSetup"), QStringLiteral("FrmAbout")}));
}

QTEST_MAIN(TestMenus)
#include "TestMenus.moc"
