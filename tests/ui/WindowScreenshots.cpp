// Saves a picture of every tab page of the main window: window_screenshots FOLDER [START]
// The pictures in the README are made with it, under Xvfb with a Japanese font installed.
#include "settings/ProgramStrings.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: window_screenshots FOLDER [START-FOLDER]\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    sorvane::ProgramStrings strings;
    if (argc > 2)
        strings.StartDir = QString::fromLocal8Bit(argv[2]);
    sorvane::MainWindow window(strings, QCoreApplication::applicationDirPath());
    window.startUp();
    window.show();
    QTextStream(stdout) << "window " << window.width() << "x" << window.height() << ", stretch "
                        << window.twipsLayout().stretchX() << " across, " << window.twipsLayout().stretchY()
                        << " down\n";
    for (const auto &need : window.twipsLayout().needs())
        QTextStream(stdout) << need.widget->objectName() << " " << need.across << " " << need.down << "\n";
    for (int i = 0; i < window.tabs()->count(); ++i) {
        window.tabs()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        window.grab().save(QDir(out).filePath(QStringLiteral("tab%1.png").arg(i)));
    }
    return 0;
}
