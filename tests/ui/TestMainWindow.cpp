/*
 * Drives the real main window through its widgets, which are looked up by object name, and
 * compares the option model, the lists, the log and the files on disk with what is expected.
 * Before each test or data row, init() makes a fresh program folder, image folder and window, and
 * cleanup() destroys the window again. The window is built but not started, so a test can still
 * place a settings file before it calls startUp() or openImages(). Questions are answered from a
 * queue in the scripted prompter, which must be filled before the click that raises them. Slots
 * ending in _data supply the rows for the slot of the same name without the ending.
 */
#include "common/ScriptedFilePicker.h"
#include "common/ScriptedPrompter.h"
#include "core/Interlocks.h"
#include "core/Options.h"
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/FilePanel.h"
#include "ui/BoxText.h"
#include "ui/MainWindow.h"
#include "ui/AboutDialog.h"
#include "ui/EnvSetupDialog.h"
#include "ui/FilePicker.h"
#include "ui/MainMenu.h"
#include "ui/MessageBoxPrompter.h"
#include "ui/OptionBinding.h"
#include "core/QtJapanese.h"
#include "ui/TwipsLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringEncoder>
#include <QWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include "common/ImageFixtures.h"
#include "common/IndexedChild.h"
#include "common/WriteFile.h"

using namespace sorvane;

namespace {

using fixtures::gif;

using fixtures::jpeg;

// A click on a check box, or on button `index` of a group: "ChkLink", "OptBorder(0)".
void clickControl(QWidget *root, const QString &control)
{
    // A parenthesis in the name means a group of radio buttons; without one the name is taken as a
    // check box. "OptAlt(3)" looks for a QRadioButton and "ChkLink" for a QCheckBox.
    QAbstractButton *button = nullptr;
    if (control.contains(u'('))
        button = indexedChild<QRadioButton>(root, control);
    else
        button = indexedChild<QCheckBox>(root, control);
    // A failed check in a helper marks the test as failed but returns only from the helper, so the
    // calling test runs on.
    QVERIFY2(button, qPrintable(u"no control " + control));
    button->click();
}

// Every widget of that name (all buttons of a group) has the state.
void verifyEnabled(QWidget *root, const QStringList &controls, bool enabled)
{
    for (const QString &control : controls) {
        const QList<QWidget *> widgets = root->findChildren<QWidget *>(control);
        // Without this check a misspelt name would give an empty list, the loop below would not
        // run, and the test would pass without having looked at anything.
        QVERIFY2(!widgets.isEmpty(), qPrintable(control));
        // isEnabled() is the effective state: a widget also counts as disabled while one of its
        // parents is.
        for (QWidget *widget : widgets)
            QVERIFY2(widget->isEnabled() == enabled, qPrintable(control + (enabled ? u" enabled" : u" disabled")));
    }
}

// Reads a settings file into its lines without their CR LF. A file that can't be opened gives an
// empty list, so callers compare the size before they index into it.
QStringList settingsLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // The file ends in CR LF, so splitting leaves one empty string behind the last line:
    // "a\r\nb\r\n" gives "a", "b" and "". Only that one is dropped; a blank line before it still
    // counts.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Puts the text between double quotes as it is; a quote inside the text is not escaped.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// A settings file as the program writes it, with the options at their initial values but for
// the changes given by settings line.
QByteArray settingsFile(const QString &startDir, const QString &mode, const QHash<int, QString> &changes)
{
    QStringList lines{quoted(QStringLiteral("editor")), quoted(startDir), quoted(QStringLiteral("Current")),
                      quoted(QStringLiteral("*.htm;*.html")), quoted(QStringLiteral("Out")),
                      quoted(QStringLiteral("True")), quoted(mode)};
    for (const OptionInfo &info : optionTable()) {
        if (info.settingsLine == 0)
            continue;
        // Texts are written in quotes and numbers bare.
        const QString value = info.kind == OptionKind::Text ? quoted(QString::fromUtf8(info.initialText))
                                                             : QString::number(info.initialValue);
        // A change replaces the whole line as given, so a text must come with its quotes already
        // on. A line number that no option has is ignored without notice.
        lines.append(changes.value(info.settingsLine, value));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Answers Yes, after running something while the question is open.
class CallbackPrompter : public Prompter
{
public:
    // May stay empty. Calling an empty std::function throws, so ask() tests it first.
    std::function<void()> onAsk;
    // The callback runs before the answer is returned, so whatever asked the question is still
    // waiting in the middle of its work.
    Answer ask(const Prompt &) override
    {
        if (onAsk)
            onAsk();
        return Answer::Yes;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each one and around each data row. Slots named _data, and the four named after setup and
// teardown, are not run as tests themselves.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAndPages();
    void captionsShowWhole();
    void everyOptionHasItsControl();
    void startStates();
    void interlocks_data();
    void interlocks();
    void editsAndModelChangesRunOnce();
    void multiLineTextsKeepCrLf();
    void greyCheckBoxClicksBackToTwoStates();
    void titleBarsOfferOnlyWhatWorks();
    void messageBoxesShowTextAsTyped_data();
    void messageBoxesShowTextAsTyped();
    void restoredTextsShowTheirBeginning_data();
    void restoredTextsShowTheirBeginning();

    void patterns_data();
    void patterns();
    void typedPatternAppliesOnEnter();
    void selectAll();
    void accessKeys();
    void failedFolderChangesLeaveListsAgreeing();
    void recoveryLeavesAUsableBrowser_data();
    void recoveryLeavesAUsableBrowser();
    void jobsShowWhatTheyMade_data();
    void jobsShowWhatTheyMade();
    void longNamesShowWhole_data();
    void longNamesShowWhole();
    void doubleClickPicksJobByComboText_data();
    void doubleClickPicksJobByComboText();

    void outputFromButton();
    void analysisFromButton();
    void checkFromMenuWritesNothing();
    void subFolders_data();
    void subFolders();
    void analysedPageIsSavedInItsEncoding();
    void closeDuringJobStopsIt();
    void firstStartAndCloseWriteSettings();
    void savedOptionsComeBackWithInterlocks();
    void siteRootChooser();
    void missingReadMeIsSaid();
    void unwritableSettingsAreSaidAndTheProgramEnds();

private:
    void openImages();
    // Looked up anew at each call, so it still finds the right list after a test has put another
    // window into m_window.
    QListView *fileList() const { return m_window->findChild<QListView *>(QStringLiteral("FileList")); }
    QComboBox *combo() const { return m_window->findChild<QComboBox *>(QStringLiteral("CmbFileName")); }
    QStringList listed() const;
    void select(const QStringList &names);

    // Serves as the program's own folder, where the window finds its read-me text and keeps its
    // settings file.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_images;
    std::unique_ptr<ProgramStrings> m_strings;
    // The window is built with references to this and to m_strings. Both are replaced in init()
    // only after cleanup() has already destroyed the window that used them.
    std::unique_ptr<SavedOptions> m_record;
    std::unique_ptr<MainWindow> m_window;
    // Held by value and reset by assignment, so the address handed to the window stays the same
    // through all tests.
    ScriptedPrompter m_prompter;
};

// Runs once before the other slots; if it fails, Qt Test skips them. The test of the message boxes
// depends on it, as it looks for Japanese words on the standard buttons.
void TestMainWindow::initTestCase()
{
    QVERIFY2(installQtJapanese(*qApp), "Qt's Japanese translation (qt6-translations-l10n) is not installed");
}

void TestMainWindow::init()
{
    // Assigning a new QTemporaryDir destroys the one before it, which deletes that folder and its
    // contents.
    m_program = std::make_unique<QTemporaryDir>();
    m_images = std::make_unique<QTemporaryDir>();
    writeFile(m_program->filePath(QStringLiteral("Sorvane.txt")), "Sorvane の説明\r\n");
    const QString images = m_images->path();
    // The picture sizes differ so that an expected text such as "(300X200)" or WIDTH="640" tells
    // which file was read.
    writeFile(images + u"/a.gif", gif(300, 200));
    writeFile(images + u"/b.jpg", jpeg(640, 480));
    // The capital letters check that patterns and sorting take no notice of case.
    writeFile(images + u"/E.JPG", jpeg(20, 10));
    // The tag has no size attributes. The analysis has to add 300 and 200 from a.gif, and the
    // check has to report them as absent.
    writeFile(images + u"/c.html", "<HTML><BODY><IMG SRC=\"a.gif\"></BODY></HTML>\r\n");
    writeFile(images + u"/d.htm", "<P>no images</P>\r\n");
    writeFile(images + u"/notes.txt", "text");
    QDir(images).mkdir(QStringLiteral("sub"));

    // Clears the queued answers and recorded questions of the test before.
    m_prompter = ScriptedPrompter();
    m_strings = std::make_unique<ProgramStrings>();
    m_record = std::make_unique<SavedOptions>();
    m_window = std::make_unique<MainWindow>(*m_strings, *m_record, m_program->path());
    // Has to come before startUp(), which already asks through the prompter when the read-me text
    // is absent.
    m_window->setPrompter(&m_prompter);
}

// Destroys the window while the folders, strings and options it was built with still exist.
void TestMainWindow::cleanup()
{
    m_window.reset();
}

// Starts the window and shows the image folder. With no settings file the pattern is
// "*.jpg;*.gif", so the list then holds a.gif, b.jpg and E.JPG.
void TestMainWindow::openImages()
{
    (void)m_window->startUp();
    QVERIFY(m_window->filePanel().setFolder(m_images->path()));
}

// The names in the order the panel numbers them. Several tests use a position in this list as a
// row of the list view, so the two must agree.
QStringList TestMainWindow::listed() const
{
    QStringList names;
    for (int i = 0; i < m_window->filePanel().entryCount(); ++i)
        names.append(m_window->filePanel().entryName(i));
    return names;
}

// Selects exactly the given names through the selection model, without mouse events. An empty list
// leaves nothing selected.
void TestMainWindow::select(const QStringList &names)
{
    QItemSelectionModel *selection = fileList()->selectionModel();
    selection->clearSelection();
    for (int i = 0; i < fileList()->model()->rowCount(); ++i) {
        const QModelIndex index = fileList()->model()->index(i, 0);
        // A name the current pattern doesn't list is skipped without an error, so tests that
        // select pages choose a pattern for pages first.
        if (names.contains(index.data().toString()))
            selection->select(index, QItemSelectionModel::Select);
    }
}

// Checks the window as built, before startUp(), so no settings have had a part in it.
void TestMainWindow::windowAndPages()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sorvane"));
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);

    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    QVERIFY(tabs);
    // The captions are compared character by character, and the first one is in half-width
    // katakana.
    const QStringList captions{QStringLiteral("ﾌｧｲﾙ選択"), QStringLiteral("設定1"), QStringLiteral("設定2"),
                               QStringLiteral("設定3"), QStringLiteral("HTML"), QStringLiteral("ログ")};
    QCOMPARE(tabs->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(tabs->tabText(i), captions[i]);
    // Counted from 0, so the window opens on the fourth page.
    QCOMPARE(tabs->currentIndex(), 3);

    // The drawing's proportions: 6972 twips across for 5136 down, stretched by the font's needs.
    const TwipsLayout &layout = m_window->twipsLayout();
    QCOMPARE(m_window->centralWidget()->width(), layout.x(6972));

    const QLabel *heading = m_window->findChild<QLabel *>(QStringLiteral("Label5"));
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->font().pointSizeF(), 10.8);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LblLinkDirEx"))->font().pointSizeF(), 7.8);
    QCOMPARE(m_window->findChild<QPushButton *>(QStringLiteral("CmdShowInfo"))->text(), QStringLiteral("HTML出力(&O)"));
    QCOMPARE(m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->text(), QStringLiteral("HTML解析(&K)"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LblProcess"))->text(), QString());

    auto *html = m_window->findChild<QPlainTextEdit *>(QStringLiteral("TextHTML"));
    QCOMPARE(html->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!html->isReadOnly());
    // alignment() also holds the vertical flag, which the mask takes out before the comparison.
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("TxtAbsWidth"))->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
}

// Compares the size of each label, button and group box with what its caption needs, then checks
// that the widgets on a page neither overlap nor reach outside it. The window has to be on screen
// for this.
void TestMainWindow::captionsShowWhole()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *tabs = m_window->tabs();
    for (int page = 0; page < tabs->count(); ++page) {
        // Widgets on a page that isn't current are not visible and would all be skipped below.
        // Handling the waiting events lets the page take its final geometry before it is measured.
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        // The search goes through all levels, so buttons inside group boxes are measured too.
        for (QWidget *widget : tabs->widget(page)->findChildren<QWidget *>()) {
            const bool captioned = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)
                || qobject_cast<QGroupBox *>(widget);
            if (!captioned || !widget->isVisible())
                continue;
            const QSize need = neededSize(widget);
            QVERIFY2(widget->width() >= need.width() && widget->height() >= need.height(),
                     qPrintable(QStringLiteral("%1 is %2x%3, needs %4x%5")
                                    .arg(widget->objectName())
                                    .arg(widget->width())
                                    .arg(widget->height())
                                    .arg(need.width())
                                    .arg(need.height())));
        }
        // Whatever a page holds stands inside it, and nothing stands on anything else.
        const QWidget *shown = tabs->widget(page);
        // Only direct children, because their geometry is in the page's own coordinates. A group
        // box and the buttons within it would otherwise count as overlapping.
        const QList<QWidget *> placed = shown->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const QWidget *widget : placed) {
            QVERIFY2(shown->rect().contains(widget->geometry()), qPrintable(widget->objectName()));
            for (const QWidget *other : placed) {
                // Touching edges are allowed: a widget at x 0 with width 10 covers 0 to 9 and does
                // not intersect one that starts at x 10.
                QVERIFY2(widget == other || !widget->geometry().intersects(other->geometry()),
                         qPrintable(widget->objectName() + u" on " + other->objectName()));
            }
        }
    }
    QVERIFY(m_window->twipsLayout().clippedWidgets().isEmpty());
}

// Checks the link between table and window both ways: each option must have a widget of the right
// type, and each control that the interlocks name must exist.
void TestMainWindow::everyOptionHasItsControl()
{
    for (const OptionInfo &info : optionTable()) {
        const QString name = QLatin1String(info.name);
        switch (info.kind) {
        case OptionKind::CheckBox:
            QVERIFY2(m_window->findChild<QCheckBox *>(name), info.name);
            break;
        case OptionKind::Group: {
            QList<int> indices;
            // The buttons of a group share one object name and are told apart by their index
            // property.
            for (QRadioButton *button : m_window->findChildren<QRadioButton *>(name))
                indices.append(button->property(GroupIndexProperty).toInt());
            // findChildren() follows the order of the widget tree, not the index, so the indices
            // are sorted before they are compared.
            std::sort(indices.begin(), indices.end());
            QList<int> expected(info.buttons);
            // A group of three must give exactly 0, 1, 2. A doubled index such as 0, 1, 1 or a gap
            // such as 0, 2, 3 fails.
            std::iota(expected.begin(), expected.end(), 0);
            QCOMPARE(indices, expected);
            break;
        }
        case OptionKind::Text:
            // The two pointer types have no common type of their own; casting one to QWidget *
            // lets the conditional expression convert the other.
            QVERIFY2(info.multiLine ? static_cast<QWidget *>(m_window->findChild<QPlainTextEdit *>(name))
                                    : m_window->findChild<QLineEdit *>(name),
                     info.name);
            break;
        }
    }
    for (const QString &control : m_window->interlocks().dependentControls())
        QVERIFY2(!m_window->findChildren<QWidget *>(control).isEmpty(), qPrintable(control));
}

// Looks at the enabled states that the interlocks give a new window, before startUp(). A name that
// belongs to a group stands for all of its buttons.
void TestMainWindow::startStates()
{
    verifyEnabled(m_window.get(),
                  {QStringLiteral("LblAbsWidth"), QStringLiteral("LblAbsHeight"), QStringLiteral("TxtAbsWidth"),
                   QStringLiteral("TxtAbsHeight"), QStringLiteral("OptAspect"), QStringLiteral("LblImgFileSel"),
                   QStringLiteral("OptLinkFile"), QStringLiteral("LblLinkDir"), QStringLiteral("TextLinkDir"),
                   QStringLiteral("LblLinkDirEx"), QStringLiteral("TextLinkExt"), QStringLiteral("ChkJavaView"),
                   QStringLiteral("LblJavaBtnText"), QStringLiteral("TxtJavaButton"), QStringLiteral("LblJVBGImage"),
                   QStringLiteral("TxtJVBGImage"), QStringLiteral("LblBorder"), QStringLiteral("TextBorder"),
                   QStringLiteral("LblCellPadding"), QStringLiteral("TextCellPad"), QStringLiteral("LblCellSpacing"),
                   QStringLiteral("TextCellSpace"), QStringLiteral("LblRowImages"), QStringLiteral("TextRowImages"),
                   QStringLiteral("ChkTblApart"), QStringLiteral("TextTblApart"), QStringLiteral("LblTblApart"),
                   QStringLiteral("LblTblAlign"), QStringLiteral("ChkTblAlign"), QStringLiteral("OptTblAlign"),
                   QStringLiteral("TxtAlt")},
                  false);
    verifyEnabled(m_window.get(),
                  {QStringLiteral("ChkAbsSize"), QStringLiteral("ChkLink"), QStringLiteral("ChkTable"),
                   QStringLiteral("TxtBorder"), QStringLiteral("LblBoderVal"), QStringLiteral("OptAlt"),
                   QStringLiteral("OptAlign"), QStringLiteral("TxtAlign"), QStringLiteral("TextAfterImgTag"),
                   QStringLiteral("TxtOutHTML"), QStringLiteral("TxtHeader"), QStringLiteral("TxtSorvaneOut")},
                  true);
    // Checked states come from the option table's initial values.
    QVERIFY(m_window->findChild<QCheckBox *>(QStringLiteral("ChkTblAlign"))->isChecked());
    QVERIFY(m_window->findChild<QCheckBox *>(QStringLiteral("ChkDQwh"))->isChecked());
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("TextTagTitle"))->text(), QStringLiteral("Image Collection"));
}

// Each row starts from a new window and clicks its controls in order, so a second click on the
// same check box takes the first one back.
void TestMainWindow::interlocks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");

    const QStringList viewer{QStringLiteral("LblJavaBtnText"), QStringLiteral("TxtJavaButton"),
                             QStringLiteral("LblJVBGImage"), QStringLiteral("TxtJVBGImage")};
    const QStringList link{QStringLiteral("LblImgFileSel"), QStringLiteral("OptLinkFile"), QStringLiteral("LblLinkDir"),
                           QStringLiteral("TextLinkDir"), QStringLiteral("LblLinkDirEx"), QStringLiteral("TextLinkExt"),
                           QStringLiteral("ChkJavaView")};
    QTest::newRow("links on, viewer still off") << QStringList{QStringLiteral("ChkLink")} << link << viewer;
    QTest::newRow("viewer on after links") << QStringList{QStringLiteral("ChkLink"), QStringLiteral("ChkJavaView")}
                                           << (link + viewer) << QStringList();
    // The second click on ChkLink clears it again. ChkJavaView keeps its tick, but it is greyed
    // together with the controls that depend on it.
    QTest::newRow("links off keep the viewer's value")
        << QStringList{QStringLiteral("ChkLink"), QStringLiteral("ChkJavaView"), QStringLiteral("ChkLink")}
        << QStringList() << (link + viewer);
    // The viewer's fields come back though ChkJavaView is clicked only once, which shows that its
    // tick outlasted the time it was disabled.
    QTest::newRow("links on again bring the viewer back")
        << QStringList{QStringLiteral("ChkLink"), QStringLiteral("ChkJavaView"), QStringLiteral("ChkLink"),
                       QStringLiteral("ChkLink")}
        << (link + viewer) << QStringList();
    // ChkTblAlign is ticked from the start, so its buttons become usable as soon as the table is
    // on. ChkTblApart is not, so its text stays grey until it gets its own click.
    QTest::newRow("table on: row alignment on, split stays off")
        << QStringList{QStringLiteral("ChkTable")}
        << QStringList{QStringLiteral("OptTblAlign"), QStringLiteral("ChkTblApart"), QStringLiteral("LblTblAlign"),
                       QStringLiteral("TextRowImages")}
        << QStringList{QStringLiteral("TextTblApart"), QStringLiteral("LblTblApart")};
    // One click on ChkTblAlign is enough to clear it, because it starts ticked.
    QTest::newRow("row alignment off keeps its label")
        << QStringList{QStringLiteral("ChkTable"), QStringLiteral("ChkTblAlign")}
        << QStringList{QStringLiteral("LblTblAlign")} << QStringList{QStringLiteral("OptTblAlign")};
    QTest::newRow("split on") << QStringList{QStringLiteral("ChkTable"), QStringLiteral("ChkTblApart")}
                              << QStringList{QStringLiteral("TextTblApart"), QStringLiteral("LblTblApart")}
                              << QStringList();
    QTest::newRow("absolute size")
        << QStringList{QStringLiteral("ChkAbsSize")}
        << QStringList{QStringLiteral("LblAbsWidth"), QStringLiteral("TxtAbsHeight"), QStringLiteral("OptAspect")}
        << QStringList();
    QTest::newRow("no border disables its value, not its label")
        << QStringList{QStringLiteral("OptBorder(0)")} << QStringList{QStringLiteral("LblBoderVal")}
        << QStringList{QStringLiteral("TxtBorder")};
    // Button 3 switches the text on first, so the row shows that choosing button 2 switches it off
    // again.
    QTest::newRow("ALT text only for its own choice")
        << QStringList{QStringLiteral("OptAlt(3)"), QStringLiteral("OptAlt(2)")} << QStringList()
        << QStringList{QStringLiteral("TxtAlt")};
    QTest::newRow("ALT text choice") << QStringList{QStringLiteral("OptAlt(3)")} << QStringList{QStringLiteral("TxtAlt")}
                                     << QStringList();
}

// Both lists are checked only after the last click; states in between are not looked at.
void TestMainWindow::interlocks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    for (const QString &click : clicks)
        clickControl(m_window.get(), click);
    verifyEnabled(m_window.get(), enabled, true);
    verifyEnabled(m_window.get(), disabled, false);
}

// Follows one edit from widget to model and three changes from model to widgets, counting the
// signals to show that neither direction sets off the other again.
void TestMainWindow::editsAndModelChangesRunOnce()
{
    OptionSet &options = m_window->options();
    QSignalSpy changes(&options, &OptionSet::optionChanged);

    auto *border = m_window->findChild<QLineEdit *>(QStringLiteral("TxtBorder"));
    // The field already holds a text; with all of it selected, the first key replaces it.
    border->selectAll();
    QTest::keyClicks(border, QStringLiteral("12"));
    QCOMPARE(options.text(Option::TxtBorder), QStringLiteral("12"));
    QCOMPARE(options.borderAttr(), QStringLiteral(" BORDER=\"12\""));
    // One signal for each key: the text is first "1" and then "12".
    QCOMPARE(changes.size(), 2);

    // "つけない" keeps the text; "つける" picks it up again.
    clickControl(m_window.get(), QStringLiteral("OptBorder(0)"));
    // With the first button chosen the attribute is empty, while the text stays in its field for
    // the moment the other button is chosen again.
    QCOMPARE(options.borderAttr(), QString());
    QCOMPARE(border->text(), QStringLiteral("12"));
    clickControl(m_window.get(), QStringLiteral("OptBorder(1)"));
    QCOMPARE(options.borderAttr(), QStringLiteral(" BORDER=\"12\""));

    // A change from the program shows on the widgets and runs the rules once.
    changes.clear();
    QCOMPARE(options.setValue(Option::ChkLink, 1), OptionSet::SetResult::Changed);
    QCOMPARE(options.setValue(Option::OptAfterImgTag, 4), OptionSet::SetResult::Changed);
    QCOMPARE(options.setText(Option::TextAfterImgTag, QStringLiteral("<HR>")), OptionSet::SetResult::Changed);
    // One signal for each of the three calls. If a widget sent its new state back into the model
    // as another change, there would be more.
    QCOMPARE(changes.size(), 3);
    QVERIFY(m_window->findChild<QCheckBox *>(QStringLiteral("ChkLink"))->isChecked());
    verifyEnabled(m_window.get(), {QStringLiteral("ChkJavaView")}, true);
    // Button 4 must be on and all the others off, so a button left checked from before would fail
    // too.
    for (QRadioButton *button : m_window->findChildren<QRadioButton *>(QStringLiteral("OptAfterImgTag")))
        QCOMPARE(button->isChecked(), button->property(GroupIndexProperty).toInt() == 4);
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("TextAfterImgTag"))->text(), QStringLiteral("<HR>"));
    QCOMPARE(options.afterTagText(), QStringLiteral("<HR>"));
}

void TestMainWindow::greyCheckBoxClicksBackToTwoStates()
{
    // A settings file may hold the grey value 2; the user's clicks still only tick and clear.
    QCOMPARE(m_window->options().setValue(Option::ChkLink, 2), OptionSet::SetResult::Changed);
    auto *link = m_window->findChild<QCheckBox *>(QStringLiteral("ChkLink"));
    // The stored numbers are not those of Qt::CheckState: here 1 is ticked and 2 is grey, while Qt
    // has 1 for partly checked and 2 for checked. A plain cast would swap the two.
    QCOMPARE(link->checkState(), Qt::PartiallyChecked);
    // The third click is the telling one. Showing the grey state puts a QCheckBox in three-state
    // mode, and a box left in that mode would go from clear to grey instead of to 1.
    for (int expected : {1, 0, 1, 0}) {
        link->click();
        QCOMPARE(m_window->options().value(Option::ChkLink), expected);
        // The viewer's box is usable only while the link option is exactly 1, so the grey value
        // counts as off for it.
        verifyEnabled(m_window.get(), {QStringLiteral("ChkJavaView")}, expected == 1);
    }
}

// The edit box separates lines with a bare line feed, while the option holds CR LF. The test goes
// through both directions and checks that no line end is lost or doubled.
void TestMainWindow::multiLineTextsKeepCrLf()
{
    auto *header = m_window->findChild<QPlainTextEdit *>(QStringLiteral("TxtHeader"));
    QTest::keyClicks(header, QStringLiteral("<H1>"));
    QTest::keyClick(header, Qt::Key_Return);
    QTest::keyClicks(header, QStringLiteral("x"));
    QCOMPARE(m_window->options().text(Option::TxtHeader), QStringLiteral("<H1>\r\nx"));

    m_window->options().setText(Option::TxtFooter, QStringLiteral("a\r\nb"));
    QCOMPARE(m_window->findChild<QPlainTextEdit *>(QStringLiteral("TxtFooter"))->toPlainText(), QStringLiteral("a\nb"));
    // Filling the box from the program must not come back as an edit, which could leave the option
    // with changed line ends.
    QCOMPARE(m_window->options().text(Option::TxtFooter), QStringLiteral("a\r\nb"));

    // An edit elsewhere in the box keeps the other characters as they were, non-breaking spaces too.
    m_window->options().setText(Option::TxtFooter, u"a\u00A0b\r\nc"_qs);
    auto *footer = m_window->findChild<QPlainTextEdit *>(QStringLiteral("TxtFooter"));
    // Puts the caret behind the "c", so that the typed letter touches neither the space nor the
    // line break.
    footer->moveCursor(QTextCursor::End);
    QTest::keyClicks(footer, QStringLiteral("d"));
    // toPlainText() returns an ordinary space for a non-breaking one, so copying the whole text of
    // the box into the option would lose it.
    QCOMPARE(m_window->options().text(Option::TxtFooter), u"a\u00A0b\r\ncd"_qs);
}

// The first column is the position of a pattern in the combo box, counted from 0. Names are
// expected in the order shown, as the lists are compared in sequence.
void TestMainWindow::patterns_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("names");
    // Names match without regard to case, as on the systems the patterns come from.
    QTest::newRow("0 pages") << 0 << QStringList{QStringLiteral("c.html"), QStringLiteral("d.htm")};
    QTest::newRow("1 images") << 1
                              << QStringList{QStringLiteral("a.gif"), QStringLiteral("b.jpg"), QStringLiteral("E.JPG")};
    QTest::newRow("2 gif") << 2 << QStringList{QStringLiteral("a.gif")};
    QTest::newRow("4 html") << 4 << QStringList{QStringLiteral("c.html")};
    // Sorting takes no notice of case: E.JPG stands between d.htm and notes.txt, where plain
    // character order would put it first. The folder "sub" is not listed, as the list holds files
    // only.
    QTest::newRow("6 everything") << 6
                                  << QStringList{QStringLiteral("a.gif"), QStringLiteral("b.jpg"),
                                                 QStringLiteral("c.html"), QStringLiteral("d.htm"),
                                                 QStringLiteral("E.JPG"), QStringLiteral("notes.txt")};
    QTest::newRow("7 all images") << 7
                                  << QStringList{QStringLiteral("a.gif"), QStringLiteral("b.jpg"), QStringLiteral("E.JPG")};
}

void TestMainWindow::patterns()
{
    QFETCH(int, entry);
    QFETCH(QStringList, names);
    openImages();
    // The rows address entries by position, so an added or removed pattern has to show up here
    // first.
    QCOMPARE(combo()->count(), 8);
    m_window->filePanel().choosePattern(entry);
    QCOMPARE(listed(), names);
    QCOMPARE(m_window->filePanel().patternText(), combo()->itemText(entry));
}

// Separates the text in the combo box, patternText(), from the pattern the list is using,
// pattern(). Typing changes the first; Enter carries it over to the second.
void TestMainWindow::typedPatternAppliesOnEnter()
{
    openImages();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->tabs()->setCurrentIndex(0);
    combo()->setFocus();
    // With the old text selected, the first key replaces it instead of adding to it.
    combo()->lineEdit()->selectAll();
    // Typing alone changes the text, not the list...
    QTest::keyClicks(combo(), QStringLiteral("*.htm"));
    QCOMPARE(m_window->filePanel().patternText(), QStringLiteral("*.htm"));
    QCOMPARE(listed(), (QStringList{QStringLiteral("a.gif"), QStringLiteral("b.jpg"), QStringLiteral("E.JPG")}));
    // ...Enter applies it, whether or not the list holds it.
    QTest::keyClick(combo(), Qt::Key_Return);
    QCOMPARE(m_window->filePanel().pattern(), QStringLiteral("*.htm"));
    // The pattern has to match the whole name, so "*.htm" leaves c.html out.
    QCOMPARE(listed(), QStringList{QStringLiteral("d.htm")});
    combo()->lineEdit()->selectAll();
    QTest::keyClicks(combo(), QStringLiteral("*.txt;*.gif"));
    // Key_Enter is the key on the number pad and Key_Return the main one. Qt reports them as
    // different keys, so both are tried.
    QTest::keyClick(combo(), Qt::Key_Enter);
    QCOMPARE(listed(), (QStringList{QStringLiteral("a.gif"), QStringLiteral("notes.txt")}));

    // Stepping to an entry with the arrow keys chooses it.
    m_window->filePanel().choosePattern(0);
    combo()->setFocus();
    QTest::keyClick(combo(), Qt::Key_Down);
    QCOMPARE(m_window->filePanel().pattern(), combo()->currentText());
    // The arrow moved on from entry 0, which the line before had chosen.
    QVERIFY(combo()->currentIndex() > 0);
    QVERIFY(!listed().contains(QStringLiteral("c.html")));
}

// Uses a list far longer than the window can show, to make sure that the button reaches rows which
// are not on screen.
void TestMainWindow::selectAll()
{
    QTemporaryDir many;
    // The files are empty, as only their names count here. Padding to four digits gives
    // img0000.gif to img2999.gif.
    for (int i = 0; i < 3000; ++i)
        writeFile(many.filePath(QStringLiteral("img%1.gif").arg(i, 4, 10, QLatin1Char('0'))), QByteArray());
    (void)m_window->startUp();
    QVERIFY(m_window->filePanel().setFolder(many.path()));
    QCOMPARE(m_window->filePanel().entryCount(), 3000);
    m_window->findChild<QPushButton *>(QStringLiteral("CmdSelectAll"))->click();
    QCOMPARE(fileList()->selectionModel()->selectedIndexes().size(), 3000);
    // Entries count from 0, so 2999 is the last of the 3000.
    QVERIFY(m_window->filePanel().isSelected(2999));

    // Entry 0 lists pages, of which this folder has none. Selecting everything in an empty list
    // must leave an empty selection.
    m_window->filePanel().choosePattern(0);
    QCOMPARE(m_window->filePanel().entryCount(), 0);
    m_window->findChild<QPushButton *>(QStringLiteral("CmdSelectAll"))->click();
    QVERIFY(fileList()->selectionModel()->selectedIndexes().isEmpty());
}

// Sends the Alt combinations to the window itself and looks at where the focus goes or what the
// button did.
void TestMainWindow::accessKeys()
{
    openImages();
    m_window->show();
    m_window->tabs()->setCurrentIndex(0);
    m_window->activateWindow();
    // focusWidget() gives null while the application has no active window, so being shown is not
    // enough for this test.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_D, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), m_window->findChild<QWidget *>(QStringLiteral("DrvList")));
    QTest::keyClick(m_window.get(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CmbFileName"));
    // An access key presses its button the way a click does, after the button is seen pressed.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::AltModifier);
    // The press is released a moment later, so the count is polled until it is 3, the number of
    // pictures listed.
    QTRY_COMPARE(fileList()->selectionModel()->selectedIndexes().size(), 3);
}

// After a failed change of folder or drive, the folder list, file list, drive box and CurrentDir
// must all still name the folder shown before.
void TestMainWindow::failedFolderChangesLeaveListsAgreeing()
{
    openImages();
    FilePanel &panel = m_window->filePanel();
    // Taken before the failing calls, as the value to compare with afterwards.
    const QString shown = panel.folderPath();
    // The panel's paths use forward slashes and CurrentDir the platform's separators, so one side
    // is converted.
    QCOMPARE(m_strings->CurrentDir, QDir::toNativeSeparators(shown));
    QCOMPARE(panel.filePath(), shown);

    QVERIFY(!panel.setFolder(m_images->filePath(QStringLiteral("gone"))));
    QVERIFY(!panel.chooseDrive(m_images->filePath(QStringLiteral("no-medium"))));
    QCOMPARE(panel.folderPath(), shown);
    QCOMPARE(panel.filePath(), shown);
    QCOMPARE(m_strings->CurrentDir, QDir::toNativeSeparators(shown));
    auto *drives = m_window->findChild<QComboBox *>(QStringLiteral("DrvList"));
    // The drive box must stand on the drive of the folder still shown, not on the one that could
    // not be opened.
    QCOMPARE(drives->currentData().toString(), QDir::cleanPath(QStorageInfo(shown).rootPath()));
    QCOMPARE(listed().size(), 3);

    // Opening a subfolder moves the file list and CurrentDir with it; the drive keeps it.
    QVERIFY(panel.setFolder(m_images->filePath(QStringLiteral("sub"))));
    QCOMPARE(m_strings->CurrentDir, QDir::toNativeSeparators(m_images->filePath(QStringLiteral("sub"))));
    QCOMPARE(m_window->shownFolder(), m_strings->CurrentDir);
    QVERIFY(listed().isEmpty());
    // Choosing the drive that is already current returns to the folder last shown on it, not to
    // its root.
    QVERIFY(panel.chooseDrive(drives->currentData().toString()));
    QCOMPARE(panel.folderPath(), m_images->filePath(QStringLiteral("sub")));
}

// An empty "typed" column means that the text of the chosen entry stays. The expected log line
// shows which job ran, because output and analysis report differently.
void TestMainWindow::doubleClickPicksJobByComboText_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("images: output") << 1 << QString() << QStringLiteral("a.gif")
                                    << QStringLiteral("a.gif: GIF file :(300X200)");
    QTest::newRow("all images: output") << 7 << QString() << QStringLiteral("b.jpg")
                                        << QStringLiteral("b.jpg: JPG file :(640X480)");
    QTest::newRow("pages: analysis") << 0 << QString() << QStringLiteral("d.htm") << QStringLiteral("d.htm");
    // The text of this entry leads to the analysis although its list holds an image, so the
    // analysis reports the file as no page.
    QTest::newRow("gif only: analysis skips the image")
        << 2 << QString() << QStringLiteral("a.gif") << QStringLiteral("a.gif: Unknown HTML. Skipped...");
    // The text names images, but Enter was not pressed and the list still shows pages. The output
    // job runs all the same, so the text decides and not the pattern in use.
    QTest::newRow("typed image pattern: output on a page")
        << 0 << QStringLiteral("*.jpg;*.gif") << QStringLiteral("c.html")
        << QStringLiteral("c.html: Unknown format. Skipped...");
}

void TestMainWindow::doubleClickPicksJobByComboText()
{
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(QString, clicked);
    QFETCH(QString, logLine);
    openImages();
    m_window->filePanel().choosePattern(entry);
    if (!typed.isEmpty())
        m_window->filePanel().setPatternText(typed);
    m_window->show();
    m_window->tabs()->setCurrentIndex(0);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts with every row selected, so that the count of 1 at the end shows the click narrowed
    // the selection to the row under the mouse.
    select(listed());

    const int row = int(listed().indexOf(clicked));
    QVERIFY(row >= 0);
    // visualRect() is in the coordinates of the viewport, so the clicks go to the viewport and not
    // to the list view.
    const QRect rect = fileList()->visualRect(fileList()->model()->index(row, 0));
    QTest::mouseClick(fileList()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(fileList()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(fileList()->selectionModel()->selectedIndexes().size(), 1);
    QVERIFY2(m_window->logBox()->toPlainText().contains(logLine), qPrintable(m_window->logBox()->toPlainText()));
}

// Runs the output twice over an existing page: the first time the question is answered No, the
// second time Yes.
void TestMainWindow::outputFromButton()
{
    openImages();
    // The file has to exist already, or there would be nothing to ask about.
    writeFile(m_images->filePath(QStringLiteral("out.html")), "old page");
    m_window->findChild<QLineEdit *>(QStringLiteral("TxtOutHTML"))->setText(QStringLiteral("out.html"));
    select({QStringLiteral("a.gif"), QStringLiteral("b.jpg")});
    auto *button = m_window->findChild<QPushButton *>(QStringLiteral("CmdShowInfo"));

    m_prompter.queue(Answer::No);
    // A marker in the log: if it is still there after No, the job did not begin.
    m_window->logBox()->setPlainText(QStringLiteral("read-me"));
    button->click();
    QCOMPARE(m_prompter.askedTexts(), QStringList{QStringLiteral("ファイルを上書きしますか？")});
    QCOMPARE(m_window->logBox()->toPlainText(), QStringLiteral("read-me"));

    auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("PrBar"));
    // Set up after the refused run, so the list holds the steps of the second run alone.
    QSignalSpy steps(bar, &QProgressBar::valueChanged);
    m_prompter.queue(Answer::Yes);
    button->click();
    // Two images at two steps each make 4.
    QCOMPARE(bar->maximum(), 4);
    QCOMPARE(bar->value(), 4);
    QList<int> values;
    // Each entry of the spy is the argument list of one signal; the bar's value is its first
    // argument. The const view keeps the loop from copying the list.
    for (const QList<QVariant> &step : std::as_const(steps))
        values.append(step.at(0).toInt());
    QCOMPARE(values, (QList<int>{1, 2, 3, 4})); // two steps for each image, each one shown
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LblProcess"))->text(), QStringLiteral("処理完了"));
    const QString page = m_window->htmlBox()->toPlainText();
    // 640 is the width of b.jpg, so the second image reached the page too.
    QVERIFY(page.contains(QStringLiteral("WIDTH=\"640\"")));
    QFile written(m_images->filePath(QStringLiteral("out.html")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("a.gif"));
    QVERIFY(m_window->logBox()->toPlainText().contains(QStringLiteral("b.jpg: JPG file :(640X480)")));
}

void TestMainWindow::analysisFromButton()
{
    openImages();
    // The pages have to be listed before they can be selected; the pattern at the start shows only
    // pictures.
    m_window->filePanel().choosePattern(0);
    select({QStringLiteral("c.html")});
    m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();
    // The result goes into a folder of its own below the page's folder.
    QFile rewritten(m_images->filePath(QStringLiteral("SorvaneOut/c.html")));
    QVERIFY(rewritten.open(QIODevice::ReadOnly));
    // The size of a.gif, which the tag in c.html did not give.
    QVERIFY(rewritten.readAll().contains("WIDTH=\"300\" HEIGHT=\"200\""));
    // One page: the rewritten page is shown too.
    QVERIFY(m_window->htmlBox()->toPlainText().contains(QStringLiteral("HEIGHT=\"200\"")));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LblProcess"))->text(), QStringLiteral("処理完了"));
}

void TestMainWindow::checkFromMenuWritesNothing()
{
    openImages();
    m_window->filePanel().choosePattern(0);
    select({QStringLiteral("c.html"), QStringLiteral("d.htm")});
    QAction *check = nullptr;
    // The entries of the menu share one object name and are told apart by their "index" property;
    // 2 is the check.
    for (QAction *entry : m_window->findChildren<QAction *>(QStringLiteral("menuActionItem"))) {
        if (entry->property("index").toInt() == 2)
            check = entry;
    }
    QVERIFY(check);
    check->trigger();
    // Line and column count from 1: "<HTML><BODY>" takes 12 characters, so the IMG tag begins at
    // column 13. The page d.htm has no image, so two pages give one tag.
    QCOMPARE(m_window->logBox()->toPlainText(),
             QStringLiteral("c.html:1:13: missing-size: WIDTH と HEIGHT がありません (画像は 300×200)\n\n"
                            "見つかったもの: 1 件。2 ページ、1 個の IMG タグを調べました: missing-size 1, stale-size 0, "
                            "missing-image 0, unknown-image 0, no-intrinsic-size 0, srcset-missing 0, srcset-width 0, srcset-ratio 0, skipped 0\n"));
    // An output folder would show that the check had written something.
    QVERIFY(!QFileInfo::exists(m_images->filePath(QStringLiteral("SorvaneOut"))));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LblProcess"))->text(), QStringLiteral("処理完了"));
}

void TestMainWindow::subFolders_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("written"); // below the shown folder

    // The three folders are the one shown with two pages, "sub" with one and "sub/deeper" with
    // one. The page already lying in sub/SorvaneOut must not be counted.
    const QString question = QStringLiteral("サブフォルダを含めて、3 個のフォルダに 4 件のページが見つかりました。すべて解析しますか？");
    // In the order QStringList::sort() gives, where capitals come before small letters:
    // "sub/SorvaneOut" stands before "sub/deeper".
    const QStringList all{u"SorvaneOut/c.html"_qs, u"SorvaneOut/d.htm"_qs, u"sub/SorvaneOut/p.html"_qs,
                          u"sub/deeper/SorvaneOut/Q.HTM"_qs};
    QTest::newRow("nothing selected, Yes: every page below") << true << QStringList() << QList<Answer>{Answer::Yes}
                                                            << QStringList{question} << all;
    // A selected file that is no page counts as no selection, so the question still comes.
    QTest::newRow("only a file that is no page selected") << true << QStringList{u"notes.txt"_qs}
                                                          << QList<Answer>{Answer::Yes} << QStringList{question} << all;
    QTest::newRow("No: nothing is done") << true << QStringList() << QList<Answer>{Answer::No} << QStringList{question}
                                         << QStringList();
    QTest::newRow("a page selected: that page, no question")
        << true << QStringList{u"c.html"_qs} << QList<Answer>() << QStringList() << QStringList{u"SorvaneOut/c.html"_qs};
    // Without the option an empty selection is only reported: the text asked is a message and no
    // file is written.
    QTest::newRow("unchecked: the selection as always")
        << false << QStringList() << QList<Answer>() << QStringList{QStringLiteral("有効な出力ファイルの数が０です。やり直してください。")}
        << QStringList();
}

// ChkSubFolders: with no page selected, the analysis takes every page below the shown folder
// after one question, each folder of pages with its own output folder.
void TestMainWindow::subFolders()
{
    // The "asked" column is not fetched here, because QTEST below reads it by its name.
    QFETCH(bool, checked);
    QFETCH(QStringList, selected);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, written);

    // The two pages name the same picture in different ways: this one relative to its own folder,
    // the next one from the root of the site.
    fixtures::write(m_images->filePath(QStringLiteral("sub/p.html")), "<img src=\"../a.gif\">\r\n");
    fixtures::write(m_images->filePath(QStringLiteral("sub/deeper/Q.HTM")), "<img src=\"/a.gif\">\r\n");
    // Stands for the result of an earlier run. It must be neither counted nor analysed as a source
    // page.
    fixtures::write(m_images->filePath(QStringLiteral("sub/SorvaneOut/old.html")), "an earlier run's output\r\n");
    openImages();
    m_window->options().setValue(Option::ChkSubFolders, checked ? 1 : 0);
    // Lets "/a.gif" in sub/deeper/Q.HTM resolve to the picture in the image folder.
    m_window->options().setText(Option::TxtSiteRoot, m_images->path());
    // The pattern that lists all files, so that notes.txt can be selected in the row that needs
    // it.
    m_window->filePanel().choosePattern(6);
    select(selected);
    for (const Answer answer : answers)
        m_prompter.queue(answer);
    m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();

    QTEST(m_prompter.askedTexts(), "asked");
    // In the row with the option off, the recorded text is a message and not a question with Yes
    // and No, so its icon and default button are not compared.
    if (!m_prompter.asked().isEmpty() && m_prompter.asked().first().buttons == Buttons::YesNo) {
        QCOMPARE(m_prompter.asked().first().icon, Icon::Question);
        QCOMPARE(m_prompter.asked().first().defaultButton, Answer::Yes);
    }
    QStringList found;
    QDirIterator it(m_images->path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(m_images->path()).relativeFilePath(it.next());
        // Picks out what was written below any output folder, leaving out the page the test put
        // there itself.
        if (path.contains(u"SorvaneOut/") && !path.endsWith(u"old.html"))
            found.append(path);
    }
    // QDirIterator promises no order, so the paths are sorted before the comparison.
    found.sort();
    QCOMPARE(found, written);
    // Only the rows that take every page write more than one file.
    if (written.size() > 1) {
        const QString log = m_window->logBox()->toPlainText();
        QVERIFY(log.contains(u"フォルダ: "_qs + QDir::cleanPath(m_images->path() + u"/sub/deeper")));
        // The width comes from a.gif, which this page reaches only through the site root.
        QVERIFY(fixtures::read(m_images->filePath(u"sub/deeper/SorvaneOut/Q.HTM"_qs)).contains("WIDTH=\"300\""));
        // An output folder inside an output folder would mean that the old result had been taken
        // for a page.
        QVERIFY(!QFileInfo::exists(m_images->filePath(u"sub/SorvaneOut/SorvaneOut"_qs)));
        // Two steps for each page: four pages bring the bar to 8.
        QCOMPARE(m_window->findChild<QProgressBar *>(QStringLiteral("PrBar"))->value(), 2 * int(written.size()));
    }
}

// Closes the window from inside the question, while the job is waiting for its answer. The page on
// disk must keep its old content although the answer is Yes.
void TestMainWindow::closeDuringJobStopsIt()
{
    openImages();
    writeFile(m_images->filePath(QStringLiteral("out.html")), "old page");
    m_window->findChild<QLineEdit *>(QStringLiteral("TxtOutHTML"))->setText(QStringLiteral("out.html"));
    select({QStringLiteral("a.gif")});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    CallbackPrompter prompter;
    QSignalSpy finished(m_window.get(), &MainWindow::shutDownFinished);
    // Starts as true so that the test also fails if the question is never asked and the callback
    // never runs.
    bool closedMeanwhile = true;
    prompter.onAsk = [&] {
        // Called with the job's click still on the call stack, so at this point the window may
        // only note the request to close.
        m_window->close();
        // Notes whether the window vanished or reported its end while the job was still open.
        closedMeanwhile = !m_window->isVisible() || !finished.isEmpty();
    };
    m_window->setPrompter(&prompter);
    // click() returns only when the job has ended, so everything below can be checked at once.
    m_window->findChild<QPushButton *>(QStringLiteral("CmdShowInfo"))->click();
    // The job is stopped, not waited for: nothing is written after the close, then the window
    // closes and keeps its settings.
    QVERIFY(!closedMeanwhile);
    QVERIFY2(m_window->logBox()->toPlainText().contains(u"中止しました"), qPrintable(m_window->logBox()->toPlainText()));
    QCOMPARE(fixtures::read(m_images->filePath(QStringLiteral("out.html"))), QByteArray("old page"));
    // Exactly one signal, though both the close request and the end of the job lead towards the
    // shutdown.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!m_window->isVisible());
    QVERIFY(QFileInfo(m_program->filePath(ProgramWords::SettingsFileName)).isFile());
}

// Starts in a program folder without a settings file and checks the values that apply then, in the
// window and in the file written on closing.
void TestMainWindow::firstStartAndCloseWriteSettings()
{
    const Status outcome = m_window->startUp();
    QVERIFY2(outcome.ok(), qPrintable(outcome.error()));
    // The read-me text is shown in the log, with its CR LF turned into a line feed by the edit
    // box.
    QCOMPARE(m_window->logBox()->toPlainText(), QStringLiteral("Sorvane の説明\n"));
    // With no settings to name a folder, the program's own folder is shown.
    QCOMPARE(m_window->shownFolder(), QDir::toNativeSeparators(m_program->path()));
    QCOMPARE(m_window->filePanel().patternText(), QStringLiteral("*.jpg;*.gif"));
    QCOMPARE(m_window->tabs()->currentIndex(), 3);

    QVERIFY(m_window->filePanel().setFolder(m_images->path()));
    QSignalSpy finished(m_window.get(), &MainWindow::shutDownFinished);
    m_window->show();
    QVERIFY(m_window->close());
    QCOMPARE(finished.size(), 1);

    const QStringList lines = settingsLines(m_program->filePath(QStringLiteral("Sorvane.ini")));
    QCOMPARE(lines.size(), 53);
    // The folder shown at closing is stored, not the one the program started with.
    QCOMPARE(lines[1], quoted(QDir::toNativeSeparators(m_images->path())));
    QCOMPARE(lines[2], quoted(QStringLiteral("Current")));
    QCOMPARE(lines[3], quoted(QStringLiteral("*.jpg;*.gif")));
    QCOMPARE(lines[4], quoted(QStringLiteral("SorvaneOut")));
    QCOMPARE(lines[5], quoted(QStringLiteral("False")));
    QCOMPARE(lines[6], quoted(QStringLiteral("Default")));
    for (int line = 7; line < 49; ++line)
        QVERIFY2(lines[line].isEmpty(), qPrintable(QString::number(line + 1)));
}

void TestMainWindow::savedOptionsComeBackWithInterlocks()
{
    // The table on with its row alignment off, as the window stood when it was closed.
    writeFile(m_program->filePath(QStringLiteral("Sorvane.ini")),
              settingsFile(m_images->path(), QStringLiteral("LastExit"), {{26, QStringLiteral("1")}, {33, QStringLiteral("0")}}));
    // The changes count lines from 1: 26 is ChkTable and 33 is ChkTblAlign, found again below at
    // indices 25 and 32.
    const Status outcome = m_window->startUp();
    QVERIFY2(outcome.ok(), qPrintable(outcome.error()));
    QCOMPARE(m_window->shownFolder(), QDir::toNativeSeparators(m_images->path()));
    // The pattern "*.htm;*.html" comes from the fourth line of the file and replaces the one for
    // pictures.
    QCOMPARE(listed(), (QStringList{QStringLiteral("c.html"), QStringLiteral("d.htm")}));
    QVERIFY(m_window->findChild<QCheckBox *>(QStringLiteral("ChkTable"))->isChecked());
    QVERIFY(!m_window->findChild<QCheckBox *>(QStringLiteral("ChkTblAlign"))->isChecked());
    // The interlocks must also have run for values read from the file. With the table on, its
    // controls are usable; with the row alignment off, the alignment buttons are not.
    verifyEnabled(m_window.get(), {QStringLiteral("ChkTblAlign"), QStringLiteral("TextBorder")}, true);
    verifyEnabled(m_window.get(), {QStringLiteral("OptTblAlign")}, false);
    QVERIFY(m_window->findChild<QCheckBox *>(QStringLiteral("ChkAnlyzeOutDir"))->isChecked());
    // Taken from the fifth line of the file, where settingsFile() puts "Out".
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("TxtSorvaneOut"))->text(), QStringLiteral("Out"));

    // The file has no lines for the options added since: they start as they always do.
    QVERIFY(!m_window->findChild<QCheckBox *>(QStringLiteral("ChkSizeRefresh"))->isChecked());

    clickControl(m_window.get(), QStringLiteral("ChkLink"));
    clickControl(m_window.get(), QStringLiteral("ChkSizeRefresh"));
    QTest::keyClicks(m_window->findChild<QLineEdit *>(QStringLiteral("TxtSiteRoot")), QStringLiteral("/srv/www/"));
    // Empties the field to see what is stored for it on closing.
    m_window->findChild<QLineEdit *>(QStringLiteral("TxtSorvaneOut"))->clear();
    QVERIFY(m_window->close());
    const QStringList lines = settingsLines(m_program->filePath(QStringLiteral("Sorvane.ini")));
    QCOMPARE(lines.size(), 53);
    // From index 45 on these are the last eight lines, 46 to 53. They hold the root just typed, in
    // quotes, and the tick just set as a bare 1.
    QCOMPARE(lines.mid(45), (QStringList{QStringLiteral("0"), QStringLiteral("0"), quoted(QStringLiteral("/srv/www/")),
                                         QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                                         quoted(QStringLiteral("3")), QStringLiteral("0")}));
    QCOMPARE(lines[18], QStringLiteral("1"));  // ChkLink
    QCOMPARE(lines[25], QStringLiteral("1"));  // ChkTable
    QCOMPARE(lines[32], QStringLiteral("0"));  // ChkTblAlign
    QCOMPARE(lines[4], quoted(QStringLiteral("SorvaneOut"))); // an emptied output folder comes back
    QCOMPARE(lines[5], quoted(QStringLiteral("True")));
}

// The chooser opens in the folder shown (or the one already given) and its answer ends in a separator.
void TestMainWindow::siteRootChooser()
{
    ScriptedFilePicker picker;
    // The button beside the field uses the same file picker as the menu, so setting it there is
    // enough.
    m_window->menu().setFilePicker(&picker);
    auto *root = m_window->findChild<QLineEdit *>(QStringLiteral("TxtSiteRoot"));
    auto *choose = m_window->findChild<QPushButton *>(QStringLiteral("CmdSiteRoot"));

    picker.queue(m_images->path());
    choose->click();
    // The picked folder comes without a separator at its end, and the field must have one.
    const QString chosen = QDir::toNativeSeparators(m_images->path()) + QDir::separator();
    QCOMPARE(root->text(), chosen);
    QCOMPARE(m_window->options().text(Option::TxtSiteRoot), chosen);

    choose->click(); // cancelled
    QCOMPARE(root->text(), chosen);
    // The cancelled attempt counts as a request too, so both openings can be compared below.
    QCOMPARE(picker.requests().size(), 2);
    QCOMPARE(picker.requests().at(0).kind, PickRequest::Kind::Folder);
    QCOMPARE(picker.requests().at(0).caption, QStringLiteral("サイトのルートフォルダの選択"));
    // The field was still empty at the first opening, so the chooser began in the folder shown;
    // the second began in the folder already chosen.
    QCOMPARE(picker.requests().at(0).startFolder, m_window->shownFolder());
    QCOMPARE(picker.requests().at(1).startFolder, chosen);
}

void TestMainWindow::missingReadMeIsSaid()
{
    // init() has put the file there, so it is taken away before the start that looks for it.
    QFile::remove(m_program->filePath(QStringLiteral("Sorvane.txt")));
    (void)m_window->startUp();
    QCOMPARE(m_prompter.askedTexts(), QStringList{QStringLiteral("Sorvane.txtがありません。")});
    QCOMPARE(m_prompter.asked().first().icon, Icon::Information);
}

void TestMainWindow::unwritableSettingsAreSaidAndTheProgramEnds()
{
    // A folder where the file should be: nothing can be written there, whoever runs the test.
    QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("Sorvane.ini")));
    (void)m_window->startUp();
    QSignalSpy finished(m_window.get(), &MainWindow::shutDownFinished);
    m_window->show();
    QVERIFY(m_window->close());
    QCOMPARE(finished.size(), 1);
    // A single message in all: the start says nothing, and only the write on closing is reported.
    // The window closes in spite of it.
    QCOMPARE(m_prompter.asked().size(), 1);
    QCOMPARE(m_prompter.asked().first().icon, Icon::Exclamation);
    QVERIFY(m_prompter.asked().first().text.contains(QStringLiteral("Sorvane.ini")));
}

void TestMainWindow::titleBarsOfferOnlyWhatWorks()
{
    // As the window system is told once the windows are shown: a fixed window offers no
    // maximise, a modal dialog neither minimise nor maximise.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // windowHandle() gives the native window, which exists only once the widget has been shown, so
    // the flags are read after the wait.
    const Qt::WindowFlags main = m_window->windowHandle()->flags();
    QVERIFY(!(main & Qt::WindowMaximizeButtonHint));
    QVERIFY(main & Qt::WindowMinimizeButtonHint);
    QVERIFY(main & Qt::WindowCloseButtonHint);

    ScriptedFilePicker picker;
    EnvSetupDialog env(*m_window, picker, m_window.get());
    // Both dialogs have the window as parent but live on the stack. They are destroyed at the end
    // of this function, which takes them off the parent's list of children before the window
    // itself goes.
    AboutDialog about(m_window.get());
    // The two dialogs are of different classes, so the list names their common base to hold both
    // pointers.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&env, &about}) {
        // show() and not exec(): a modal loop would not return to the checks below.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const Qt::WindowFlags flags = dialog->windowHandle()->flags();
        QVERIFY2(!(flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)), qPrintable(dialog->objectName()));
        QVERIFY2(flags & Qt::WindowCloseButtonHint, qPrintable(dialog->objectName()));
        QVERIFY2(flags & Qt::WindowTitleHint, qPrintable(dialog->objectName()));
        dialog->hide();
    }
}

// The texts hold tags and character entities, which a QMessageBox left to guess the format could
// take for markup and not show as written.
void TestMainWindow::messageBoxesShowTextAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a tag in question") << QStringLiteral("<IMG SRC=\"a.gif\" WIDTH=\"3\">\r\nサイズ情報を更新しますか？");
    QTest::newRow("path with ampersand") << QStringLiteral("C:\\pages\\a&b <new>.htm &amp; <b>bold</b>");
}

void TestMainWindow::messageBoxesShowTextAsTyped()
{
    QFETCH(QString, text);
    // The real prompter is used here, as the scripted one would open no box to look at.
    MessageBoxPrompter boxes(m_window.get());
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    // Has to be set before ask(), which blocks in the event loop of its box. The timer fires
    // inside that loop, when the box is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // The values are copied while the box is open, because they are compared only after ask()
        // has returned.
        format = box->textFormat();
        shown = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        // Ends the modal loop, and makes ask() return No although Yes is the default button.
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(boxes.ask({text, {}, Buttons::YesNoCancel, Icon::Question, Answer::Yes}), Answer::No);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
    // The buttons speak the program's language.
    buttons.sort();
    QCOMPARE(buttons.size(), 3);
    // filter() matches part of a caption, so an access key added to the word does no harm. Each
    // word must be found on exactly one button.
    for (const QString &word : {QStringLiteral("はい"), QStringLiteral("いいえ"), QStringLiteral("キャンセル")})
        QVERIFY2(buttons.filter(word).size() == 1, qPrintable(buttons.join(u',')));
}

// Both texts are made longer than their fields by repeating one character; the test checks that
// they really don't fit.
void TestMainWindow::restoredTextsShowTheirBeginning_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    const QString title = QStringLiteral("テスト ギャラリー, 2024 ") + QString(40, u'写');
    QTest::newRow("title") << QStringLiteral("TextTagTitle") << title;
    QTest::newRow("output file") << QStringLiteral("TxtOutHTML") << QStringLiteral("gallery_2024_") + QString(60, u'x') + u".html";
}

void TestMainWindow::restoredTextsShowTheirBeginning()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    // Finds the settings line by the option's name, so the test does not depend on a fixed number.
    int line = 0;
    for (const OptionInfo &info : optionTable()) {
        if (QLatin1String(info.name) == control)
            line = info.settingsLine;
    }
    // Options without a settings line are left out of the file, so the text would not reach the
    // field.
    QVERIFY(line > 0);
    // The text gets its quotes here, because settingsFile() puts a changed line in as it is.
    writeFile(m_program->filePath(QStringLiteral("Sorvane.ini")),
              settingsFile(m_images->path(), QStringLiteral("LastExit"), {{line, quoted(text)}}));
    QVERIFY(m_window->startUp().ok());
    m_window->show();
    // Only a field on the current page is visible; the title is on page 2 and the output file on
    // page 3, counted from 0.
    m_window->tabs()->setCurrentIndex(control == u"TextTagTitle" ? 2 : 3);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *edit = m_window->findChild<QLineEdit *>(control);
    QCOMPARE(edit->text(), text);
    QVERIFY(edit->fontMetrics().horizontalAdvance(text) > edit->width()); // it does not fit
    // QLineEdit::setText() leaves the caret at the end, which scrolls a long text to its tail. The
    // caret has to be put back to 0 for the beginning to show.
    QCOMPARE(edit->cursorPosition(), 0);
    // A text the user types keeps the caret where the typing left it.
    edit->setFocus();
    // Moves the caret to the end without selecting, so that the typed letter is added and replaces
    // nothing.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("z"));
    QCOMPARE(edit->cursorPosition(), text.size() + 1);
}

// Makes two damaged settings files: one cut off after 20 lines, and one of random bytes.
void TestMainWindow::recoveryLeavesAUsableBrowser_data()
{
    QTest::addColumn<QByteArray>("settings");
    QByteArray twenty;
    // Qt Test calls a _data slot before the init() of its rows. If this test is the first or only
    // one to run, m_images is therefore still null; otherwise it is the folder of the test before.
    for (const QByteArray &line : settingsFile(m_images ? m_images->path() : QString(), QStringLiteral("LastExit"), {})
                                      .split('\n')
                                      .mid(0, 20))
        twenty += line + '\n';
    QTest::newRow("20 lines") << twenty;
    QByteArray noise(3072, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator generator(15);
    // bounded(256) gives 0 to 255, so every byte value can occur, zero bytes and line ends
    // included.
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    QTest::newRow("3 KB of random bytes") << noise;
}

// A start with damaged settings reports failure, but the window must still show a folder, let the
// user move about and write a complete settings file on closing.
void TestMainWindow::recoveryLeavesAUsableBrowser()
{
    QFETCH(QByteArray, settings);
    writeFile(m_program->filePath(QStringLiteral("Sorvane.ini")), settings);
    // The window comes up in the process's current folder; earlier start-ups moved it.
    QVERIFY(QDir::setCurrent(m_images->filePath(QStringLiteral("sub"))));
    // The window from init() was built before the current folder changed, so another is built
    // here. It needs the prompter set again.
    m_window = std::make_unique<MainWindow>(*m_strings, *m_record, m_program->path());
    m_window->setPrompter(&m_prompter);
    QVERIFY(m_window->startUp().failed());
    const QString here = QDir::toNativeSeparators(m_images->filePath(QStringLiteral("sub")));
    // After the failed start the window stays in the folder it came up in.
    QCOMPARE(m_window->shownFolder(), here);
    QCOMPARE(m_strings->CurrentDir, here);
    auto *folders = m_window->findChild<QListWidget *>(QStringLiteral("DirList"));
    QVERIFY(folders->count() > 0);
    // The folder list marks the current folder, and each entry keeps its full path as user data.
    QCOMPARE(folders->currentItem()->data(Qt::UserRole).toString(), m_images->filePath(QStringLiteral("sub")));

    // The browser works: the drive box and the folder list move it.
    auto *drives = m_window->findChild<QComboBox *>(QStringLiteral("DrvList"));
    QVERIFY(drives->currentIndex() >= 0);
    QVERIFY(m_window->filePanel().setFolder(m_images->path()));
    // QComboBox sends activated() only for a choice made by the user, so setting the index from
    // here would not move the panel. The signal is sent directly instead.
    emit drives->activated(drives->findData(QStringLiteral("/")));
    QCOMPARE(m_window->filePanel().folderPath(), m_images->path()); // the drive's last folder
    QVERIFY(listed().contains(QStringLiteral("a.gif")));

    QVERIFY(m_window->close());
    const QStringList lines = settingsLines(m_program->filePath(QStringLiteral("Sorvane.ini")));
    // The same number of lines as after an ordinary run, so the damaged file has been replaced by
    // a full one.
    QCOMPARE(lines.size(), 53);
    QCOMPARE(lines[1], quoted(QDir::toNativeSeparators(m_images->path())));
}

// An empty "folder" or "file" column means that the job makes none, and that check is left out.
void TestMainWindow::jobsShowWhatTheyMade_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::newRow("analysis makes its output folder")
        << QStringLiteral("CmdAnlyzeHTML") << QStringLiteral("c.html") << QStringLiteral("SorvaneOut") << QString();
    QTest::newRow("output writes its page")
        << QStringLiteral("CmdShowInfo") << QStringLiteral("a.gif") << QString() << QStringLiteral("out.htm");
}

// After a job, the lists must show the new folder or file without the user having to choose the
// folder again.
void TestMainWindow::jobsShowWhatTheyMade()
{
    QFETCH(QString, button);
    QFETCH(QString, selected);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    openImages();
    m_window->filePanel().choosePattern(6); // "*.*"
    m_window->findChild<QLineEdit *>(QStringLiteral("TxtOutHTML"))->setText(QStringLiteral("out.htm"));
    select({selected});
    m_window->findChild<QPushButton *>(button)->click();
    QStringList folders;
    auto *list = m_window->findChild<QListWidget *>(QStringLiteral("DirList"));
    // The list holds the names of the subfolders, so a new output folder appears in it as a row of
    // its own.
    for (int row = 0; row < list->count(); ++row)
        folders.append(list->item(row)->text());
    if (!folder.isEmpty())
        QVERIFY2(folders.contains(folder), qPrintable(folders.join(u',')));
    if (!file.isEmpty())
        QVERIFY2(listed().contains(file), qPrintable(listed().join(u',')));
    // What was selected stays selected, for the next run.
    const int row = int(listed().indexOf(selected));
    QVERIFY(m_window->filePanel().isSelected(row));
    QCOMPARE(fileList()->selectionModel()->selectedIndexes().size(), 1);
}

// A list that took its width from the first row alone would pass with the long name first and fail
// with the short one first, so both orders are tried.
void TestMainWindow::longNamesShowWhole_data()
{
    QTest::addColumn<bool>("longFirst");
    QTest::newRow("short name first") << false;
    QTest::newRow("long name first") << true;
}

void TestMainWindow::longNamesShowWhole()
{
    // Whichever name a folder lists first, long names read whole in both lists, by scrolling.
    QFETCH(bool, longFirst);
    QTemporaryDir dir;
    // "0" sorts before the other file, m.gif, and "z" after it, so the prefix decides which name
    // comes first.
    const QString longName = (longFirst ? u"0" : u"z") + QStringLiteral("とても長い名前の画像ファイル_2024_秋の撮影会_京都_嵐山.gif");
    writeFile(dir.filePath(longName), gif(1, 1));
    writeFile(dir.filePath(QStringLiteral("m.gif")), gif(1, 1));
    const QString longFolder = QStringLiteral("とても長い名前のフォルダ_2024_秋の撮影会_京都");
    QVERIFY(QDir(dir.path()).mkdir(longFolder));
    (void)m_window->startUp();
    QVERIFY(m_window->filePanel().setFolder(dir.path()));
    m_window->show();
    m_window->tabs()->setCurrentIndex(0);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    const int row = int(listed().indexOf(longName));
    QVERIFY(row >= 0);
    const QRect fileRect = fileList()->visualRect(fileList()->model()->index(row, 0));
    // The row has to be as wide as its whole text, and the scroll bar needs a range, since the
    // name is wider than the list.
    QVERIFY(fileRect.width() >= fileList()->fontMetrics().horizontalAdvance(longName));
    QVERIFY(fileList()->horizontalScrollBar()->maximum() > 0);
    // With eliding on, the list would cut the name short with dots instead of letting the user
    // scroll to the rest.
    QCOMPARE(fileList()->textElideMode(), Qt::ElideNone);

    auto *folders = m_window->findChild<QListWidget *>(QStringLiteral("DirList"));
    const QList<QListWidgetItem *> found = folders->findItems(longFolder, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QVERIFY(folders->visualItemRect(found.first()).width() >= folders->fontMetrics().horizontalAdvance(longFolder));
    QVERIFY(folders->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(folders->textElideMode(), Qt::ElideNone);
}

void TestMainWindow::analysedPageIsSavedInItsEncoding()
{
    // A page in EUC-JP with no <meta> to say so: the analysis reads it in its own encoding, and
    // "HTMLの保存" writes the shown page back the same way.
    const QString text = QStringLiteral("<HTML><BODY><P>日本語のページ</P><IMG SRC=\"a.gif\"></BODY></HTML>");
    QStringEncoder euc("EUC-JP");
    // Written as encoded bytes, since a source text passed on as UTF-8 would not test the
    // detection.
    writeFile(m_images->filePath(QStringLiteral("euc.htm")), QByteArray(euc.encode(text + u"\r\n")));
    openImages();
    m_window->filePanel().choosePattern(0);
    select({QStringLiteral("euc.htm")});
    m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();
    // Read in the wrong encoding, these bytes would give other characters and the text would not
    // be found.
    QVERIFY(m_window->htmlBox()->toPlainText().contains(QStringLiteral("日本語のページ")));

    ScriptedFilePicker picker;
    m_window->menu().setFilePicker(&picker);
    const QString saved = m_images->filePath(QStringLiteral("saved.htm"));
    picker.queue(saved);
    // Called directly in place of the menu entry; the picker has its answer queued already, so no
    // dialog opens.
    m_window->menu().saveHtml();
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Encoders carry state from one call to the next, so the expected bytes come from a new one.
    QStringEncoder again("EUC-JP");
    // Compared with the text in the box and not with the page as written above, because the
    // analysis has added the sizes. The box parts its lines with line feeds, so CR LF is restored,
    // and the file ends with one more.
    QCOMPARE(file.readAll(), QByteArray(again.encode(crLfText(*m_window->htmlBox()) + u"\r\n")));
    QVERIFY(m_prompter.asked().isEmpty());
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
