/*
 * Checks small visible details of the main window by driving its real widgets and reading back
 * what they show, save or ask. init() gives each test a new program folder, a new page folder
 * holding one image, and a window showing that page folder; cleanup() takes the window down.
 * Scripted objects stand in for questions and file dialogs, so a test queues its answer before the
 * action that asks. Widgets are found by object name, so a control renamed in the window has to be
 * renamed here too. The last test builds the job host on bare widgets instead.
 */
#include "common/ImageFixtures.h"
#include "common/ScriptedFilePicker.h"
#include "common/ScriptedPrompter.h"
#include "common/WriteFile.h"
#include "core/QtJapanese.h"
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/FilePanel.h"
#include "ui/HelpViewer.h"
#include "ui/MainMenu.h"
#include "ui/MainWindow.h"
#include "ui/TwipsLayout.h"
#include "ui/WindowJobHost.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace sorvane;

// What trying the window found: the pattern box, line ends of a saved page, the help's
// keywords and the folder lists following the disk.
class TestWindowDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void allImagesPatternHasAName();
    void savedPageKeepsItsLineEnds_data();
    void savedPageKeepsItsLineEnds();
    void helpKeywordsFindTheNewWords_data();
    void helpKeywordsFindTheNewWords();
    void foldersMadeOutsideShowUp();
    void queryQuestionNamesPageAndSize();
    void fileDialogTypeColumnSaysFolder();
    void commonPageFramesStayApart_data();
    void commonPageFramesStayApart();
    void firstLinesReachTheLogAtOnce();

private:
    void selectPage(const QString &name);

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_pages;
    std::unique_ptr<ProgramStrings> m_strings;
    std::unique_ptr<SavedOptions> m_record;
    // Declared after the strings and options it is built from, so it is destroyed before them.
    std::unique_ptr<MainWindow> m_window;
    ScriptedPrompter m_prompter;
};

void TestWindowDetails::initTestCase()
{
    installQtJapanese(*qApp);
}

// A check that fails in here makes Qt Test skip the test function it was preparing.
void TestWindowDetails::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_pages = std::make_unique<QTemporaryDir>();
    writeFile(m_program->filePath(QStringLiteral("Sorvane.txt")), "read me\r\n");
    QFile::copy(QStringLiteral(SORVANE_RESOURCES_DIR "/Sorvane.hlp"), m_program->filePath(QStringLiteral("Sorvane.hlp")));
    // These numbers matter later: 81×54 is the size the update question has to offer. The file is
    // also the page folder's one image, which the pattern test counts.
    writeFile(m_pages->filePath(QStringLiteral("a.gif")), fixtures::gif(81, 54));
    // A new prompter drops the answers and asked texts of the test before, so the first text asked
    // is really this test's.
    m_prompter = ScriptedPrompter();
    m_strings = std::make_unique<ProgramStrings>();
    m_record = std::make_unique<SavedOptions>();
    m_window = std::make_unique<MainWindow>(*m_strings, *m_record, m_program->path());
    m_window->setPrompter(&m_prompter);
    (void)m_window->startUp();
    QVERIFY(m_window->filePanel().setFolder(m_pages->path()));
}

void TestWindowDetails::cleanup()
{
    // The window goes first, while its strings, options and folders still exist; the next init()
    // replaces those.
    m_window.reset();
}

// Selects by the name shown in the file list, after dropping any earlier selection. A name that is
// not listed leaves nothing selected and raises no failure here, so the pattern has to be set so
// that the page is listed before this is called.
void TestWindowDetails::selectPage(const QString &name)
{
    QListView *list = m_window->filePanel().fileList();
    list->selectionModel()->clearSelection();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == name)
            list->selectionModel()->select(index, QItemSelectionModel::Select);
    }
}

void TestWindowDetails::allImagesPatternHasAName()
{
    auto *combo = m_window->findChild<QComboBox *>(QStringLiteral("CmbFileName"));
    // The all-images pattern is expected to be the last entry; a pattern added after it would
    // break this test.
    const int last = combo->count() - 1;
    // The list names it (as drawn and as read out); the box and the file list keep the pattern.
    const QString named = combo->itemData(last, Qt::AccessibleTextRole).toString();
    QVERIFY2(named.startsWith(u"すべての画像 (*.jpg;*.jpeg;*.gif;"), qPrintable(named));
    m_window->filePanel().choosePattern(last);
    QVERIFY(combo->currentText().startsWith(u"*.jpg;*.jpeg;*.gif;"));
    QCOMPARE(m_window->filePanel().entryCount(), 1);
    QCOMPARE(m_window->filePanel().entryName(0), QStringLiteral("a.gif"));
    // Its start shows in the box, not its end, also once Tab has passed through the box.
    QCOMPARE(combo->lineEdit()->cursorPosition(), 0);
    QLineEdit *edit = combo->lineEdit();
    // The focus events are made by hand and sent straight to the edit, so the window need not be
    // shown or active. sendEvent() delivers at once, which lets the cursor be checked on the next
    // line.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    edit->selectAll();
    // selectAll() leaves the cursor at the end. Checking that first proves that the 0 below comes
    // from losing the focus and not from a cursor that never moved.
    QCOMPARE(edit->cursorPosition(), int(combo->currentText().size()));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    QCOMPARE(edit->cursorPosition(), 0);
}

void TestWindowDetails::savedPageKeepsItsLineEnds_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::newRow("LF page stays LF") << QByteArray("<P>a</P>\n<IMG SRC=\"a.gif\">\n<P>b</P>\n") << QByteArray("\n");
    QTest::newRow("CR LF page stays CR LF")
        << QByteArray("<P>a</P>\r\n<IMG SRC=\"a.gif\">\r\n<P>b</P>\r\n") << QByteArray("\r\n");
}

// Analyses a page, saves the result through the menu and compares the file byte for byte with the
// text in the box.
void TestWindowDetails::savedPageKeepsItsLineEnds()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, lineBreak);
    writeFile(m_pages->filePath(QStringLiteral("p.html")), page);
    m_window->filePanel().setPattern(QStringLiteral("*.html"));
    selectPage(QStringLiteral("p.html"));
    m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();
    // Neither page has a WIDTH of its own, so finding one shows that the run filled in the image's
    // size. There is no wait: the result has to be in the box when click() returns.
    QVERIFY(m_window->htmlBox()->toPlainText().contains(u"WIDTH"));

    ScriptedFilePicker picker;
    m_window->menu().setFilePicker(&picker);
    const QString saved = m_pages->filePath(QStringLiteral("saved.htm"));
    // Answers the file dialog that saveHtml() would otherwise put up.
    picker.queue(saved);
    m_window->menu().saveHtml();
    QFile file(saved);
    // Opened without the Text flag, which would turn CR LF into LF on reading and hide the
    // difference under test.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray expected = m_window->htmlBox()->toPlainText().toUtf8();
    // The box separates lines with a bare LF whatever the page used, so the page's own line end is
    // put back here. The saved file also has one more line break after the text: LF for the first
    // row, CR LF for the second.
    expected.replace("\n", lineBreak);
    QCOMPARE(bytes, expected + lineBreak);
}

void TestWindowDetails::helpKeywordsFindTheNewWords_data()
{
    QTest::addColumn<QString>("word");
    for (const char *word : {"元に戻す", "復元", "中止", "キャンセル", "ブラウザ", "変更の確認"})
        QTest::newRow(word) << QString::fromUtf8(word);
}

void TestWindowDetails::helpKeywordsFindTheNewWords()
{
    QFETCH(QString, word);
    m_window->menu().helpSearch();
    HelpViewer *viewer = m_window->menu().helpViewer();
    QVERIFY(viewer);
    bool found = false;
    // A keyword counts when it contains the word anywhere, so a longer entry built around it is
    // enough.
    for (const auto &entry : viewer->index().keywords)
        found = found || entry.text.contains(word);
    QVERIFY2(found, qPrintable(word));
    auto *keywords = viewer->findChild<QListWidget *>(QStringLiteral("HelpKeywords"));
    // With uniform sizes the list measures one item instead of each of them, which matters for a
    // long index.
    QVERIFY(keywords->uniformItemSizes());
}

void TestWindowDetails::foldersMadeOutsideShowUp()
{
    auto *folders = m_window->findChild<QListWidget *>(QStringLiteral("DirList"));
    const auto shows = [folders](const QString &name) {
        for (int row = 0; row < folders->count(); ++row) {
            // Trimmed, so that spaces used to indent a folder in the list do not matter.
            if (folders->item(row)->text().trimmed() == name)
                return true;
        }
        return false;
    };
    QVERIFY(!shows(QStringLiteral("made")));
    QVERIFY(QDir(m_pages->path()).mkdir(QStringLiteral("made")));
    // The change is made behind the window's back, so the list can only learn of it from events;
    // QTRY_VERIFY keeps handling them while it waits.
    QTRY_VERIFY(shows(QStringLiteral("made")));
    QVERIFY(QDir(m_pages->path()).rmdir(QStringLiteral("made")));
    QTRY_VERIFY(!shows(QStringLiteral("made")));
    // Files too.
    m_window->filePanel().setPattern(QStringLiteral("*.html"));
    writeFile(m_pages->filePath(QStringLiteral("new.html")), "<P>new</P>\n");
    // The folder held only a.gif until now, so with this pattern the count goes from 0 to 1.
    QTRY_VERIFY(m_window->filePanel().entryCount() == 1);
}

void TestWindowDetails::queryQuestionNamesPageAndSize()
{
    // The width of 3 disagrees with the image's 81, so there is something to update and to ask
    // about.
    const QByteArray tag = "<IMG SRC=\"a.gif\" WIDTH=\"3\">";
    writeFile(m_pages->filePath(QStringLiteral("p.html")), "<P>a</P>\r\n" + tag + "\r\n");
    m_window->findChild<QCheckBox *>(QStringLiteral("ChkQuerySize"))->setChecked(true);
    m_window->filePanel().setPattern(QStringLiteral("*.html"));
    selectPage(QStringLiteral("p.html"));
    // Queued before the click because the question comes up while the run is going on.
    m_prompter.queue(Answer::No);
    m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();

    QVERIFY(!m_prompter.askedTexts().isEmpty());
    const QString asked = m_prompter.askedTexts().first();
    // The question as it always read comes first; the page and what "Yes" writes follow it.
    const QString question = QString::fromUtf8(tag) + u"\r\nサイズ情報を更新しますか？\r\n";
    QVERIFY2(asked.startsWith(question), qPrintable(asked));
    QVERIFY2(asked.contains(u"ページ: " + QDir(m_pages->path()).filePath(QStringLiteral("p.html"))), qPrintable(asked));
    // Both numbers come from the image file, although the tag gives a wrong width and no height.
    QVERIFY2(asked.endsWith(u"はい: 81×54 に更新します"), qPrintable(asked));
}

void TestWindowDetails::fileDialogTypeColumnSaysFolder()
{
    // The file dialog's list is this model; Qt's own Japanese lacks the word for its folders.
    QVERIFY(QDir(m_pages->path()).mkdir(QStringLiteral("sub")));
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(m_pages->path());
    // The model reads the folder in the background, so the entry is not there straight after
    // setRootPath().
    QTRY_VERIFY(model.index(model.filePath(root) + u"/sub").isValid());
    const QModelIndex sub = model.index(m_pages->filePath(QStringLiteral("sub")));
    // Column 2 is the model's type column; the last check reads the same column in the row of the
    // sub-folder.
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("タイプ"));
    QTRY_COMPARE(model.index(sub.row(), 2, sub.parent()).data().toString(), QStringLiteral("フォルダ"));
}

void TestWindowDetails::commonPageFramesStayApart_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("frame");
    QTest::newRow("all formats") << QStringLiteral("ChkAllFormats") << QStringLiteral("FrmFormats");
    QTest::newRow("subfolders") << QStringLiteral("ChkSubFolders") << QStringLiteral("FrmSite");
    QTest::newRow("site root") << QStringLiteral("TxtSiteRoot") << QStringLiteral("FrmSite");
    QTest::newRow("size refresh") << QStringLiteral("ChkSizeRefresh") << QStringLiteral("Frame14");
}

void TestWindowDetails::commonPageFramesStayApart()
{
    QFETCH(QString, control);
    QFETCH(QString, frame);
    constexpr int Edge = 4; // pixels kept free along the page's edges
    // Shown first, because isVisible() is false for every control of a window that is not on
    // screen.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(1);
    QWidget *page = tabs->currentWidget();
    QTRY_VERIFY(page->isVisible());

    auto *widget = m_window->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), frame);
    QVERIFY(qobject_cast<QGroupBox *>(widget->parentWidget()));
    // A widget's geometry is in its parent's coordinates, so it is compared with the frame's
    // rect() and not with its geometry().
    QVERIFY(widget->parentWidget()->rect().contains(widget->geometry()));

    // Every control of the page stands inside it, clear of its edges and of the others.
    const QRect inside = page->rect().adjusted(Edge, Edge, -Edge, -Edge);
    // Only direct children: what lies inside a frame has coordinates of that frame and cannot be
    // compared with the page's own controls.
    const QList<QWidget *> children = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // A hidden control takes up no room, so it may overlap others.
        if (!child->isVisible())
            continue;
        QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
        for (QWidget *other : children) {
            if (other != child && other->isVisible())
                QVERIFY2(!child->geometry().intersects(other->geometry()),
                         qPrintable(child->objectName() + u" / " + other->objectName()));
        }
        // And what a frame holds stays inside the frame.
        if (qobject_cast<QGroupBox *>(child)) {
            // Unlike the page's own controls, these are checked even when hidden.
            for (QWidget *held : child->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                QVERIFY2(child->rect().contains(held->geometry()), qPrintable(held->objectName()));
        }
    }
    // The analysis heading has room above it.
    auto *heading = page->findChild<QLabel *>(QStringLiteral("Label5"));
    auto *above = page->findChild<QGroupBox *>(QStringLiteral("FrmFormats"));
    // bottom() is the last row inside the frame. With a frame ending at row 99 and a heading
    // starting at row 105 the difference is 6, which leaves the five rows 100 to 104 free.
    QVERIFY2(heading->geometry().top() - above->geometry().bottom() >= 6,
             qPrintable(QString::number(heading->geometry().top() - above->geometry().bottom())));
}

// A run's first lines are in the log as soon as the job writes them, before the window has
// handled an event; later lines wait for the next repaint, and none is lost or changed.
void TestWindowDetails::firstLinesReachTheLogAtOnce()
{
    TwipsLayout layout(96);
    QWidget page;
    FilePanel files(layout, &page);
    QPlainTextEdit log;
    QPlainTextEdit html;
    QProgressBar bar;
    QLabel caption;
    ScriptedPrompter prompter;
    // Built last, so it is destroyed before the widgets it was given.
    WindowJobHost host(files, log, html, bar, caption, prompter);
    host.startJob();
    QStringList expected;
    for (int i = 0; i < 200; ++i) {
        // Lines go in with CR LF; the log's plain text gives them back with LF.
        host.appendLog(QStringLiteral("File: p%1.html\r\n").arg(i));
        expected.append(QStringLiteral("File: p%1.html").arg(i));
        if (i == 0)
            QCOMPARE(log.toPlainText(), QStringLiteral("File: p0.html\n"));
    }
    // The loop handles no events itself. The 31st line is already in and the 200th is not, so the
    // host has to start holding lines back somewhere between them.
    QVERIFY(log.toPlainText().contains(u"File: p30.html\n"));
    QVERIFY(!log.toPlainText().contains(u"File: p199.html"));
    host.flushLog();
    // join() puts a break between the lines only, so the last one is added by hand. Comparing the
    // whole text also catches a line written twice or out of order.
    QCOMPARE(log.toPlainText(), expected.join(u'\n') + u'\n');
}

QTEST_MAIN(TestWindowDetails)
#include "TestWindowDetails.moc"
