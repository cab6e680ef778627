// Pictures of the main window, and a look at a long run.
//   window_screenshots FOLDER [START-FOLDER]      saves tab0.png .. tab5.png into FOLDER (after an
//                                                  output run over START-FOLDER, when given), then
//                                                  typed-pattern.png ("*.htm" typed, Enter),
//                                                  after-analysis.png (the pages of START-FOLDER
//                                                  analysed) and screen-help.png (the whole screen
//                                                  with the help open)
//   window_screenshots --run FOLDER START-FOLDER   selects every file of START-FOLDER, runs the HTML
//                                                  output from its button, and reports the times,
//                                                  the progress steps and the repaints seen meanwhile;
//                                                  saves mid-run.png halfway through
// The pictures in the README are made with it, under Xvfb with a Japanese font installed.
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/FilePanel.h"
#include "ui/MainMenu.h"
#include "ui/MainWindow.h"
#include "core/QtJapanese.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

namespace {

// Counts the paint events a widget gets: proof that it was redrawn on the screen.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// With a start folder, the pictures show a finished output run over all of its images.
int saveTabs(sorvane::MainWindow &window, const QString &out, bool runFirst)
{
    if (runFirst) {
        window.findChild<QPushButton *>(QStringLiteral("CmdSelectAll"))->click();
        window.findChild<QPushButton *>(QStringLiteral("CmdShowInfo"))->click();
    }
    for (int i = 0; i < window.tabs()->count(); ++i) {
        window.tabs()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        window.grab().save(QDir(out).filePath(QStringLiteral("tab%1.png").arg(i)));
    }
    if (!runFirst)
        return 0;
    window.tabs()->setCurrentIndex(0);
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("CmbFileName"));
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("*.htm"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    window.grab().save(QDir(out).filePath(QStringLiteral("typed-pattern.png")));

    window.filePanel().choosePattern(0);
    window.findChild<QPushButton *>(QStringLiteral("CmdSelectAll"))->click();
    window.findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click();
    window.tabs()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    window.grab().save(QDir(out).filePath(QStringLiteral("after-analysis.png")));

    window.menu().helpContents();
    QTest::qWait(300);
    window.screen()->grabWindow(0).save(QDir(out).filePath(QStringLiteral("screen-help.png")));
    return 0;
}

int runOutput(sorvane::MainWindow &window, const QString &out)
{
    QTextStream report(stdout);
    window.tabs()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("PrBar"));
    PaintCounter counter;
    bar->installEventFilter(&counter);
    int steps = 0;
    bool saved = false;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        ++steps;
        if (!saved && value * 2 >= bar->maximum() && bar->maximum() > 0) {
            saved = true;
            window.grab().save(QDir(out).filePath(QStringLiteral("mid-run.png")));
        }
    });

    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton *>(QStringLiteral("CmdSelectAll"))->click();
    QCoreApplication::processEvents();
    report << "select all: " << window.filePanel().entryCount() << " files in " << timer.elapsed() << " ms\n";

    const int paintsBefore = counter.paints;
    timer.restart();
    window.findChild<QPushButton *>(QStringLiteral("CmdShowInfo"))->click();
    report << "output: " << timer.elapsed() << " ms, " << steps << " progress steps, "
           << counter.paints - paintsBefore << " repaints of the bar, at " << bar->value() << "/" << bar->maximum()
           << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    sorvane::installQtJapanese(app);
    QStringList args = app.arguments().mid(1);
    const bool run = !args.isEmpty() && args.first() == u"--run";
    if (run)
        args.removeFirst();
    if (args.isEmpty() || (run && args.size() < 2)) {
        QTextStream(stderr) << "usage: window_screenshots [--run] FOLDER [START-FOLDER]\n";
        return 2;
    }
    const QString out = args.at(0);
    QDir().mkpath(out);
    sorvane::ProgramStrings strings;
    sorvane::SavedOptions record;
    sorvane::MainWindow window(strings, record, QCoreApplication::applicationDirPath());
    (void)window.startUp();
    if (args.size() > 1)
        window.filePanel().setFolder(args.at(1));
    window.show();
    QTextStream(stdout) << "window " << window.width() << "x" << window.height() << ", stretch "
                        << window.twipsLayout().stretchX() << " across, " << window.twipsLayout().stretchY()
                        << " down\n";
    // The widgets that set the stretch, so that a layout change can be checked at a glance.
    const auto needs = window.twipsLayout().needs();
    for (qsizetype i = 0; i < std::min<qsizetype>(3, needs.size()); ++i)
        QTextStream(stdout) << "  needs " << needs.at(i).widget->objectName() << " " << needs.at(i).across << " across, "
                            << needs.at(i).down << " down\n";
    return run ? runOutput(window, out) : saveTabs(window, out, args.size() > 1);
}
