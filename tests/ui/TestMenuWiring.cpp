#include "common/ScriptedFilePicker.h"
#include "common/ScriptedPrompter.h"
#include "core/ImageProbe.h"
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/FilePicker.h"
#include "ui/HelpViewer.h"
#include "ui/MainMenu.h"
#include "ui/MainWindow.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace sorvane;

// The menus inside the real main window: its buttons reach the commands and its closing
// closes the help viewer.
class TestMenuWiring : public QObject
{
    Q_OBJECT

private slots:
    void buttonsMenusAndClosing();
};

void TestMenuWiring::buttonsMenusAndClosing()
{
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(SORVANE_RESOURCES_DIR "/Sorvane.hlp"), dir.filePath(QStringLiteral("Sorvane.hlp")));
    ProgramStrings strings;
    SavedOptions record;
    MainWindow window(strings, record, dir.path());
    ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    (void)window.startUp();
    ScriptedFilePicker picker;
    window.menu().setFilePicker(&picker);
    QStringList started;
    // Records the command instead of running it, program first and arguments after, so one list
    // comparison covers both. The default Status reports success.
    window.menu().setProgramStarter([&started](const QString &program, const QStringList &arguments) {
        started = QStringList{program} + arguments;
        return Status();
    });

    QCOMPARE(window.menuBar()->actions().size(), 5);
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(window.height() >= window.menuBar()->sizeHint().height() + window.centralWidget()->height());

    window.htmlBox()->setPlainText(QStringLiteral("<HTML>"));
    window.findChild<QPushButton *>(QStringLiteral("CmdSelAllText"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<HTML>"));

    strings.EditorPath = QStringLiteral("ed");
    window.options().setText(Option::TxtOutHTML, QStringLiteral("out.htm"));
    window.findChild<QPushButton *>(QStringLiteral("CmdBootEditor"))->click();
    // The expected path is joined from shownFolder(), so the check holds whichever folder start-up
    // chose.
    QCOMPARE(started, QStringList({QStringLiteral("ed"), JoinPath(QStringLiteral("out.htm"), window.shownFolder())}));

    const QString saved = dir.filePath(QStringLiteral("saved.htm"));
    // The answer has to be queued before the click, because the save asks for its path while the
    // click is being handled.
    picker.queue(saved);
    window.findChild<QPushButton *>(QStringLiteral("CmdSave"))->click();
    QVERIFY(QFile::exists(saved));

    window.show();
    window.menu().helpContents();
    QVERIFY(window.menu().helpViewer()->isVisible());
    window.close();
    QVERIFY(!window.menu().helpViewer()->isVisible());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Sorvane.ini"))));
}

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestMenuWiring)
#include "TestMenuWiring.moc"
