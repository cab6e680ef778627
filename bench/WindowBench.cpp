// The real main window's HTML analysis over every page below a folder (サブフォルダ), as a
// user runs it: prints to stdout "click MS" as the button is clicked, "first-log MS" when the
// log first shows a page and "total MS" when the run has ended, all from the start of the
// program. Needs an X server (DISPLAY).
// usage: bench_window FOLDER

#include "common/ScriptedPrompter.h"
#include "core/FileWriter.h"
#include "core/ProgramWords.h"
#include "core/QtJapanese.h"
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_window FOLDER\n");
        return 2;
    }
    sorvane::installQtJapanese(app);
    QTemporaryDir programDir;
    sorvane::ProgramStrings strings;
    sorvane::SavedOptions record;
    sorvane::MainWindow window(strings, record, programDir.path());
    sorvane::ScriptedPrompter prompter; // Yes to the sub-folder question
    window.setPrompter(&prompter);
    window.findChild<QCheckBox *>(QStringLiteral("ChkSubFolders"))->setChecked(true);
    if (!window.filePanel().setFolder(QString::fromLocal8Bit(argv[1])))
        return 2;
    window.applyStartFilter(sorvane::ProgramWords::PageFilter);
    window.tabs()->setCurrentIndex(0);
    window.show();
    bool first = true;
    QObject::connect(window.logBox()->document(), &QTextDocument::contentsChanged, [&] {
        if (first && window.logBox()->toPlainText().contains(u"File: ")) {
            first = false;
            std::printf("first-log %lld\n", static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
        }
    });
    QTimer::singleShot(0, &window, [&] {
        std::printf("click %lld\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        window.findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();
        std::printf("total %lld\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        app.quit();
    });
    const int status = app.exec();
    // As the command line does: the files the run replaced are let go on several threads.
    sorvane::StagedWrites::waitForReplacedFilesClosed();
    return status;
}
