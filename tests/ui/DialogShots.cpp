// Draws each dialog, the help viewer and the menus into PNG files, to check by eye that no
// caption is clipped. Run it on a real display or under xvfb-run: dialog_shots OUTPUT_FOLDER

#include "FakeMenuHost.h"

#include "ui/AboutDialog.h"
#include "ui/EnvSetupDialog.h"
#include "ui/FilePicker.h"
#include "ui/HelpViewer.h"
#include "ui/MainMenu.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextStream>

using namespace sorvane;

namespace {

bool save(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    QApplication::processEvents();
    QTest::qWait(150);
    const QString path = QDir(folder).filePath(name + u".png");
    const bool saved = widget->grab().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << '\n';
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: dialog_shots OUTPUT_FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;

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

    AboutDialog about;
    ok &= save(&about, folder, QStringLiteral("about"));
    about.hide();

    HelpViewer help;
    help.showContents(host.strings().HelpFilePath);
    ok &= save(&help, folder, QStringLiteral("help-contents"));
    help.showKeywordSearch(host.strings().HelpFilePath);
    help.findChild<QLineEdit *>(QStringLiteral("HelpSearch"))->setText(QStringLiteral("設定"));
    QTest::keyClick(help.findChild<QLineEdit *>(QStringLiteral("HelpSearch")), Qt::Key_Return);
    ok &= save(&help, folder, QStringLiteral("help-keywords"));
    help.hide();

    MainMenu menu(host);
    host.window()->show();
    for (const char *name : {"menuFile", "menuEdit", "menuAction", "menuHelp"}) {
        auto *popup = host.window()->findChild<QMenu *>(QString::fromLatin1(name));
        popup->popup(host.window()->mapToGlobal(QPoint(20, 20)));
        ok &= save(popup, folder, QString::fromLatin1(name));
        popup->hide();
    }
    ok &= save(host.window()->menuBar(), folder, QStringLiteral("menu-bar"));
    return ok ? 0 : 1;
}
