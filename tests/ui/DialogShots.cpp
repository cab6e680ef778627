// Draws each dialog, the help viewer and the menus into PNG files, to check by eye that no
// caption is clipped. Run it on a real display or under xvfb-run: dialog_shots OUTPUT_FOLDER

#include "common/ScriptedFilePicker.h"
#include "FakeMenuHost.h"

#include "ui/AboutDialog.h"
#include "ui/EnvSetupDialog.h"
#include "ui/FilePicker.h"
#include "ui/HelpViewer.h"
#include "ui/MainMenu.h"
#include "ui/MenuTexts.h"
#include "ui/MessageBoxPrompter.h"
#include "core/QtJapanese.h"

#include <QApplication>
#include <functional>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <QTextStream>

using namespace sorvane;

namespace {

// The widget stays on screen after the shot, so the caller hides it when the next picture must not
// have it in the way. A failed write is printed and handed back as false.
bool save(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    QApplication::processEvents();
    // One pass over the events may come before the window system has mapped and painted the
    // window. The extra 150 ms keep the event loop running until the layout and fonts have
    // settled.
    QTest::qWait(150);
    const QString path = QDir(folder).filePath(name + u".png");
    const bool saved = widget->grab().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << '\n';
    return saved;
}

// Saves the modal window that `open` shows, then closes it.
bool saveModal(const QString &folder, const QString &name, const std::function<void()> &open)
{
    bool saved = false;
    // The timer has to be started before open(), because open() blocks in the modal window's own
    // event loop and the lambda runs inside that loop. If no modal window is up after 300 ms,
    // saved stays false and the picture counts as failed.
    QTimer::singleShot(300, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        const QString path = QDir(folder).filePath(name + u".png");
        saved = modal->grab().save(path);
        QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << '\n';
        // A message box is closed through its No button, so the box must have one. Other dialogs
        // are closed by calling their reject slot by name, which lets open() return.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::No)->click();
        else
            QMetaObject::invokeMethod(modal, "reject");
    });
    open();
    return saved;
}

} // namespace

// The exit code is 0 when each picture was written, 1 when at least one failed and 2 when the
// output folder was not given.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installQtJapanese(app);
    if (argc < 2) {
        QTextStream(stderr) << "usage: dialog_shots OUTPUT_FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Results are gathered with &=, so a failed picture does not stop the ones after it.
    bool ok = true;

    // The strings are filled in before EnvSetupDialog is built, since the dialog loads its fields
    // from the host while it is constructed.
    FakeMenuHost host;
    host.strings().EditorPath = QStringLiteral("gedit");
    host.strings().StartDirMode = QStringLiteral("Specific");
    host.strings().StartDir = QStringLiteral("/home/user/web/");
    host.strings().SettingsMode = QStringLiteral("LastExit");
    host.strings().HelpFilePath = QStringLiteral(SORVANE_RESOURCES_DIR "/Sorvane.hlp");
    ScriptedFilePicker picker;

    EnvSetupDialog env(host, picker);
    ok &= save(&env, folder, QStringLiteral("env-setup"));
    env.hide();

    AboutDialog about(nullptr, QStringLiteral("/home/user/.config/sorvane/Sorvane.ini"));
    ok &= save(&about, folder, QStringLiteral("about"));
    about.hide();

    HelpViewer help;
    help.showContents(host.strings().HelpFilePath);
    ok &= save(&help, folder, QStringLiteral("help-contents"));
    // The same viewer is switched from contents to keyword search. Return is sent to the search
    // box after the word is set, so that the picture shows the state after a search was entered.
    help.showKeywordSearch(host.strings().HelpFilePath);
    help.findChild<QLineEdit *>(QStringLiteral("HelpSearch"))->setText(QStringLiteral("テーブル"));
    QTest::keyClick(help.findChild<QLineEdit *>(QStringLiteral("HelpSearch")), Qt::Key_Return);
    ok &= save(&help, folder, QStringLiteral("help-keywords"));
    help.hide();

    MainMenu menu(host);
    // The window has to be on screen first, as the menus are placed relative to it and its menu
    // bar is grabbed last.
    host.window()->show();
    for (const char *name : {"menuFile", "menuEdit", "menuAction", "menuHelp"}) {
        auto *popup = host.window()->findChild<QMenu *>(QString::fromLatin1(name));
        // popup() returns at once, unlike exec(), so save() can grab the open menu without a
        // timer.
        popup->popup(host.window()->mapToGlobal(QPoint(20, 20)));
        ok &= save(popup, folder, QString::fromLatin1(name));
        popup->hide();
    }
    ok &= save(host.window()->menuBar(), folder, QStringLiteral("menu-bar"));

    // The question of the analysis in Query mode, and the save dialog.
    MessageBoxPrompter boxes(host.window());
    // The text holds a tag and an entity, so the picture also shows whether the box prints them
    // literally or reads them as markup.
    ok &= saveModal(folder, QStringLiteral("message-query"), [&boxes] {
        boxes.ask({QStringLiteral("<IMG SRC=\"photos/kyoto&amp;nara.jpg\" ALT=\"嵐山\">\r\nサイズ情報を更新しますか？"),
                   {}, Buttons::YesNoCancel, Icon::Question, Answer::Yes});
    });
    DialogFilePicker files;
    ok &= saveModal(folder, QStringLiteral("dialog-save"), [&] {
        files.pick(host.window(), {PickRequest::Kind::SaveFile, MenuTexts::saveCaption(), MenuTexts::htmlSaveFilter(),
                                   QDir::homePath()});
    });
    return ok ? 0 : 1;
}
