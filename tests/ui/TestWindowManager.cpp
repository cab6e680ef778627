/*
 * Shows the main window and its modal dialogs under a real window manager and asks the manager,
 * through the xprop tool, how it treats them. Minimising is done from outside with xdotool, as a
 * user would do it from the title bar. Both tools are separate processes, so their effect reaches
 * Qt later as events and the tests poll for it. The dialog test blocks in the dialog's own event
 * loop, so its checks are queued beforehand and run inside that loop.
 */
#include "common/ScriptedFilePicker.h"
#include "common/WriteFile.h"
#include "core/Prompter.h"
#include "core/QtJapanese.h"
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/AboutDialog.h"
#include "ui/EnvSetupDialog.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace sorvane;

namespace {

QString xprop(QWidget *window, const QString &property)
{
    QProcess process;
    process.start(QStringLiteral("xprop"),
                  {QStringLiteral("-id"), QString::number(window->winId()), property});
    // Gives up after five seconds. A tool that is missing or hangs yields little or no text, which
    // then fails the caller's comparison.
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// What the window manager says of the window: "Normal" on screen, "Iconic" minimised.
QString wmState(QWidget *window)
{
    const QString text = xprop(window, QStringLiteral("WM_STATE"));
    // Any other reply is passed on as it is, so a failed comparison shows what xprop said.
    return text.contains(u"Iconic") ? QStringLiteral("Iconic")
        : text.contains(u"Normal")  ? QStringLiteral("Normal")
                                    : text.trimmed();
}

void minimiseByWindowManager(QWidget *window)
{
    // Returns when xdotool has ended, which may be before the window has heard of its new state.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window->winId())});
}

// Counts the times a window was seen minimised.
class MinimiseWatch : public QObject
{
public:
    int seen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The same event also arrives when the window is restored, so the state is looked at too.
        // Counting keeps a short minimising on record even if the window is back before the test
        // looks.
        if (event->type() == QEvent::WindowStateChange
            && (static_cast<QWidget *>(watched)->windowState() & Qt::WindowMinimized))
            ++seen;
        return false;
    }
};

} // namespace

// The title bars and the modal dialogs as openbox, a real window manager, handles them.
class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mainWindowCannotBeMaximised();
    void modalDialogDoesNotHideTheWindow_data();
    void modalDialogDoesNotHideTheWindow();

private:
    void minimiseAndLook(QWidget *modal, const MinimiseWatch &watch);

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<ProgramStrings> m_strings;
    std::unique_ptr<SavedOptions> m_record;
    std::unique_ptr<MainWindow> m_window;
};

void TestWindowManager::initTestCase()
{
    // A failure here ends the whole program's tests, since none of them means anything without a
    // window manager.
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "runs on an X server: tests/ui/with-openbox.sh");
    installQtJapanese(*qApp);
}

void TestWindowManager::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    writeFile(m_program->filePath(QStringLiteral("Sorvane.txt")), "read me\r\n");
    m_strings = std::make_unique<ProgramStrings>();
    m_record = std::make_unique<SavedOptions>();
    m_window = std::make_unique<MainWindow>(*m_strings, *m_record, m_program->path());
    (void)m_window->startUp();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Being exposed is not enough: the manager must have taken the window on before its properties
    // can be read.
    QTRY_COMPARE(wmState(m_window.get()), QStringLiteral("Normal"));
}

void TestWindowManager::cleanup()
{
    m_window.reset();
}

void TestWindowManager::mainWindowCannotBeMaximised()
{
    // The manager's own answer: what it lets the user do with the window.
    const QString actions = xprop(m_window.get(), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    // The two actions that must be present come first; without them an empty reply would pass the
    // two checks for absent ones.
    QVERIFY2(actions.contains(u"_NET_WM_ACTION_MINIMIZE"), qPrintable(actions));
    QVERIFY2(actions.contains(u"_NET_WM_ACTION_CLOSE"), qPrintable(actions));
    QVERIFY2(!actions.contains(u"_NET_WM_ACTION_MAXIMIZE"), qPrintable(actions));
    QVERIFY2(!actions.contains(u"_NET_WM_ACTION_RESIZE"), qPrintable(actions));
    const QString hints = xprop(m_window.get(), QStringLiteral("WM_NORMAL_HINTS"));
    const QString size = QStringLiteral("%1 by %2").arg(m_window->width()).arg(m_window->height());
    // Equal smallest and largest sizes are how a window tells the manager that it is fixed.
    QVERIFY2(hints.contains(u"minimum size: " + size) && hints.contains(u"maximum size: " + size), qPrintable(hints));
    // Asked to maximise all the same, it keeps its size.
    const QSize before = m_window->size();
    m_window->showMaximized();
    // A plain wait, because no change is expected: a polling check would pass at once, before the
    // manager had acted.
    QTest::qWait(300);
    QCOMPARE(m_window->size(), before);
}

void TestWindowManager::modalDialogDoesNotHideTheWindow_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *dialog : {"environment", "about", "message box", "file dialog"})
        QTest::newRow(dialog) << QString::fromLatin1(dialog);
}

void TestWindowManager::modalDialogDoesNotHideTheWindow()
{
    QFETCH(QString, dialog);
    // Stays 0 if the callback never gets as far as minimising, and the check after the dialog then
    // fails.
    int minimisedSeen = 0;
    // Runs inside the dialog's own event loop; the dialog is closed whatever was found.
    QTimer::singleShot(0, this, [this, &minimisedSeen] {
        QWidget *modal = nullptr;
        QTRY_VERIFY((modal = QApplication::activeModalWidget()) && modal->isVisible());
        MinimiseWatch watch;
        modal->installEventFilter(&watch);
        // A failed check in there returns only from that method, so the dialog is still closed
        // below and exec() can end.
        minimiseAndLook(modal, watch);
        minimisedSeen = watch.seen;
        modal->removeEventFilter(&watch);
        // A Yes/No box has no escape: it is answered.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::No)->click();
        else
            modal->close();
    });

    ScriptedFilePicker picker;
    if (dialog == u"environment") {
        EnvSetupDialog env(*m_window, picker, m_window.get());
        env.exec();
    } else if (dialog == u"about") {
        AboutDialog about(m_window.get());
        about.exec();
    } else if (dialog == u"message box") {
        MessageBoxPrompter boxes(m_window.get());
        // The answer is not used; only what happens to the windows while the box is up matters.
        boxes.ask({QStringLiteral("ファイルを上書きしますか？"), {}, Buttons::YesNo, Icon::Question, Answer::Yes});
    } else {
        QFileDialog files(m_window.get(), QStringLiteral("名前を付けて保存"), m_program->path());
        // Qt's own dialog is a widget of this program, so activeModalWidget() can find it.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.exec();
    }
    // Without this the test would also pass if the minimising had never happened.
    QVERIFY(minimisedSeen > 0);
    QCOMPARE(wmState(m_window.get()), QStringLiteral("Normal"));
}

void TestWindowManager::minimiseAndLook(QWidget *modal, const MinimiseWatch &watch)
{
    QVERIFY(QTest::qWaitForWindowExposed(modal));
    // The manager has to be in charge of the dialog before it is asked to minimise it.
    QTRY_COMPARE(wmState(modal), QStringLiteral("Normal"));
    minimiseByWindowManager(modal);
    QTRY_VERIFY(watch.seen > 0);
    // Both come back on screen, the dialog in front and still waiting for its answer.
    QTest::qWait(200);
    for (QWidget *window : {static_cast<QWidget *>(m_window.get()), modal}) {
        // The manager's view and Qt's own are both checked, since one can lag behind the other.
        QTRY_COMPARE_WITH_TIMEOUT(wmState(window), QStringLiteral("Normal"), 3000);
        QVERIFY(!(window->windowState() & Qt::WindowMinimized));
    }
    // The dialog must still be the modal one, not closed as a way of bringing the window back.
    QCOMPARE(QApplication::activeModalWidget(), modal);
    QVERIFY(modal->isVisible());
}

QTEST_MAIN(TestWindowManager)
#include "TestWindowManager.moc"
