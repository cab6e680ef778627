#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/MainWindow.h"
#include "core/QtJapanese.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    sorvane::installProgramTexts(app, QCoreApplication::applicationDirPath());
    sorvane::ProgramStrings strings;
    sorvane::SavedOptions record;
    sorvane::MainWindow window(strings, record, QCoreApplication::applicationDirPath());
    QObject::connect(&window, &sorvane::MainWindow::shutDownFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A start-up that failed has fallen back already, and the user is never told why.
    (void)window.startUp();
    window.show();
    return app.exec();
}
