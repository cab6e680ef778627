// The real main window on a real X server with a window manager (tests/ui/under_openbox.sh),
// over sites of the size people have: the run ends, the bar moves, the window takes input
// meanwhile, and a run stopped half way leaves every page as it was.

#include "common/FileDigests.h"
#include "common/ScriptedPrompter.h"
#include "core/ProgramWords.h"
#include "settings/ProgramStrings.h"
#include "settings/SavedOptions.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace sorvane;

namespace {

// The pages of bench/make_site.py: three kinds of tag, one image found by each of two, a
// missing one, and text between them.
void writeSite(const QString &root, int pages, int folders)
{
    const QByteArray gif = QByteArray("GIF89a") + QByteArray::fromHex("20001000") + QByteArray(16, '\0');
    const QByteArray jpg = QByteArray::fromHex("ffd8ffc0001108") + QByteArray::fromHex("01e00280") + QByteArray(12, '\0');
    const QList<QByteArray> tags{"<img src=\"a.gif\" alt=\"a picture\">", "<IMG SRC=\"pics/b.jpg\" WIDTH=\"20\" HEIGHT=\"10\">",
                                 "<img class=\"x\" src='missing.gif'>"};
    const QByteArray filler = "<p>Some text about the picture, <b>with</b> markup &amp; more.</p>\r\n";
    const int perFolder = pages / folders;
    for (int i = 0; i < pages; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / perFolder, 3, 10, QLatin1Char('0'));
        if (i % perFolder == 0) {
            QVERIFY(QDir().mkpath(folder + u"/pics"));
            QFile a(folder + u"/a.gif");
            QVERIFY(a.open(QIODevice::WriteOnly) && a.write(gif) == gif.size());
            QFile b(folder + u"/pics/b.jpg");
            QVERIFY(b.open(QIODevice::WriteOnly) && b.write(jpg) == jpg.size());
        }
        QByteArray body = "<html><head><title>page " + QByteArray::number(i) + "</title></head><body>\r\n";
        for (int t = 0; t < 12; ++t)
            body += filler.repeated(4) + tags.at((i + t) % 3) + "\r\n";
        body += "</body></html>\r\n";
        QFile page(folder + QStringLiteral("/p%1.html").arg(i));
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write(body) == body.size());
    }
}

// A real pointer click, through the X server and the window manager, at the widget's centre.
void clickOnScreen(QWidget *widget, const QPoint &at)
{
    const QPoint global = widget->mapToGlobal(at);
    QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                                         QString::number(global.y()), QStringLiteral("click"),
                                                         QStringLiteral("1")});
}

QString realSite()
{
    const QString fromEnvironment = qEnvironmentVariable("SORVANE_REAL_SITE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // A Debian documentation package's pages, where the machine has them.
    for (const char *candidate : {"/work/corpus/x/usr/share/gimp/2.0/help/ja", "/usr/share/gimp/2.0/help/ja",
                                  "/usr/share/doc/apache2-doc/manual/ja"}) {
        if (QFileInfo(QString::fromUtf8(candidate)).isDir())
            return QString::fromUtf8(candidate);
    }
    return {};
}

bool copyTree(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-rL"), from, to}) == 0;
}

} // namespace

class TestSiteRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void runsToItsEndAndAnswersMeanwhile_data();
    void runsToItsEndAndAnswersMeanwhile();
    void stopHalfWayLeavesEveryPage_data();
    void stopHalfWayLeavesEveryPage();

private:
    // The window on the ﾌｧｲﾙ選択 page, where the bar is drawn, showing the folder.
    void openWindow(const QString &folder, bool subFolders);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramStrings> m_strings;
    std::unique_ptr<SavedOptions> m_record;
    std::unique_ptr<MainWindow> m_window;
    ScriptedPrompter m_prompter; // the default button: Yes to the sub-folder question
    QProgressBar *m_bar = nullptr;
};

void TestSiteRun::init()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs a real X server: run under tests/ui/under_openbox.sh");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_strings = std::make_unique<ProgramStrings>();
    m_record = std::make_unique<SavedOptions>();
}

void TestSiteRun::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

void TestSiteRun::openWindow(const QString &folder, bool subFolders)
{
    m_window = std::make_unique<MainWindow>(*m_strings, *m_record, m_dir->path());
    m_window->setPrompter(&m_prompter);
    m_window->setUrlOpener([](const QUrl &) { return true; });
    m_window->findChild<QCheckBox *>(QStringLiteral("ChkSubFolders"))->setChecked(subFolders);
    QVERIFY(m_window->filePanel().setFolder(folder));
    m_window->applyStartFilter(ProgramWords::PageFilter);
    if (!subFolders)
        m_window->filePanel().selectAll();
    m_window->tabs()->setCurrentIndex(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    m_bar = m_window->findChild<QProgressBar *>(QStringLiteral("PrBar"));
    QVERIFY(m_bar);
}

void TestSiteRun::runsToItsEndAndAnswersMeanwhile_data()
{
    QTest::addColumn<bool>("generated");
    QTest::newRow("9,000 pages in 30 folders, with sub-folders") << true;
    QTest::newRow("a copy of a real documentation site") << false;
}

void TestSiteRun::runsToItsEndAndAnswersMeanwhile()
{
    QFETCH(bool, generated);
    const QString site = m_dir->filePath(QStringLiteral("site"));
    int pages = 9000;
    if (generated) {
        writeSite(site, pages, 30);
    } else {
        const QString real = realSite();
        if (real.isEmpty())
            QSKIP("no real site here: set SORVANE_REAL_SITE to a folder of pages");
        QVERIFY(copyTree(real, site));
        pages = int(QDir(site).entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files).size());
    }
    if (QTest::currentTestFailed())
        return;
    openWindow(site, generated);
    if (QTest::currentTestFailed())
        return;

    // Sampled while the run goes on: the bar, and whether a click on the log's tab got through.
    QList<int> values;
    int logTab = -1;
    for (int i = 0; i < m_window->tabs()->count(); ++i) {
        if (m_window->tabs()->tabText(i) == u"ログ")
            logTab = i;
    }
    bool clicked = false;
    bool tabChangedDuringRun = false;
    QTimer sampler;
    sampler.setInterval(2);
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (!m_window->isJobRunning())
            return;
        values.append(m_bar->value());
        if (!clicked && m_bar->value() > 0) {
            clicked = true;
            QTabBar *bar = m_window->tabs()->tabBar();
            clickOnScreen(bar, bar->tabRect(logTab).center());
        }
        if (m_window->tabs()->currentIndex() == logTab && m_bar->value() < m_bar->maximum())
            tabChangedDuringRun = true;
    });
    sampler.start();
    // Every value the bar was given, seen or not: a run over in less time than a repaint still
    // has to report its pages one by one.
    QSet<int> reported;
    connect(m_bar, &QProgressBar::valueChanged, this, [&](int value) { reported.insert(value); });
    QTimer::singleShot(0, this, [&] { m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(generated ? values.size() > 0 : !reported.isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isJobRunning(), 50000);
    sampler.stop();

    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LblProcess"))->text(), QStringLiteral("処理完了"));
    QCOMPARE(m_bar->value(), m_bar->maximum());
    QCOMPARE(m_bar->maximum(), 2 * pages);
    // The window handles its events every few dozen milliseconds of the run: many times in the
    // generated site's run. The real site's run may be over before its first repaint, so there
    // the bar only has to have been given values between its ends.
    const QSet<int> given = generated ? QSet<int>(values.cbegin(), values.cend()) : reported;
    QSet<int> between;
    for (const int value : given) {
        if (value > 0 && value < m_bar->maximum())
            between.insert(value);
    }
    QVERIFY2(between.size() >= 3, qPrintable(QStringLiteral("%1 values between the ends").arg(between.size())));
    // The real site's run is over in a fraction of a second, sooner than a click can make its way
    // through the X server; the generated site's run is long enough to tell.
    if (generated)
        QVERIFY2(tabChangedDuringRun, "a click on the log's tab during the run was not handled until it ended");

    const QString log = m_window->logBox()->toPlainText();
    const QRegularExpression summary(QStringLiteral("書き込んだページ: (\\d+) 件、変更のなかったページ: (\\d+) 件、失敗したページ: (\\d+) 件"));
    const QRegularExpressionMatch match = summary.match(log);
    QVERIFY2(match.hasMatch(), qPrintable(log.right(400)));
    QCOMPARE(match.captured(1).toInt() + match.captured(2).toInt() + match.captured(3).toInt(), pages);
    if (generated)
        QCOMPARE(match.captured(1).toInt(), pages);
    QVERIFY(log.contains(u"結果の出力先: "));
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("CmdOpenBrowser"))->isEnabled());
    QVERIFY(QFileInfo(m_window->lastWrittenPage()).isFile());
}

void TestSiteRun::stopHalfWayLeavesEveryPage_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<QString>("how");
    QTest::newRow("into the output folders, the stop button") << false << QStringLiteral("button");
    QTest::newRow("replacing the pages, Esc") << true << QStringLiteral("Esc");
    QTest::newRow("replacing the pages, closing the window") << true << QStringLiteral("close");
}

void TestSiteRun::stopHalfWayLeavesEveryPage()
{
    QFETCH(bool, replacing);
    QFETCH(QString, how);
    const QString site = m_dir->filePath(QStringLiteral("site"));
    writeSite(site, 9000, 30);
    if (QTest::currentTestFailed())
        return;
    const QMap<QString, QByteArray> before = fixtures::digests(site);
    m_strings->ReplaceInPlace = ProgramWords::replaceInPlaceWord(replacing);
    openWindow(site, true);
    if (QTest::currentTestFailed())
        return;

    QPushButton *stop = m_window->findChild<QPushButton *>(QStringLiteral("CmdStopRun"));
    QVERIFY(!stop->isEnabled());
    bool asked = false;
    int askedAt = 0;
    QTimer watcher;
    watcher.setInterval(2);
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (asked || !m_window->isJobRunning() || m_bar->value() < m_bar->maximum() / 2)
            return;
        asked = true;
        askedAt = m_bar->value();
        if (how == u"Esc")
            QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        else if (how == u"close")
            m_window->close();
        else
            clickOnScreen(stop, stop->rect().center());
    });
    QSignalSpy shutDown(m_window.get(), &MainWindow::shutDownFinished);
    watcher.start();
    QTimer::singleShot(0, this, [&] { m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(asked, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isJobRunning(), 30000);
    watcher.stop();

    const QString log = m_window->logBox()->toPlainText();
    QVERIFY2(log.contains(u"中止しました"), qPrintable(log.right(400)));
    QVERIFY2(m_bar->value() < m_bar->maximum(), "the run went to its end: the stop came too late");
    QVERIFY(m_bar->value() >= askedAt);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("LblProcess"))->text(), QStringLiteral("中止しました"));

    // Every page and image as it was, and nothing else but the empty output folders.
    const QMap<QString, QByteArray> after = fixtures::digests(site);
    QStringList extra;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            extra.append(it.key());
    }
    QVERIFY2(extra.isEmpty(), qPrintable(extra.mid(0, 5).join(u'\n')));
    QCOMPARE(after, before);

    if (how == u"close") {
        // The window closed once the run had stopped, through its usual shut-down.
        QTRY_COMPARE(shutDown.size(), 1);
        QVERIFY(!m_window->isVisible());
        return;
    }
    QVERIFY(shutDown.isEmpty());
    // The window is usable again.
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("CmdAnlyzeHTML"))->isEnabled());
    QVERIFY(m_window->filePanel().isEnabled());
    QVERIFY(!stop->isEnabled());
}

QTEST_MAIN(TestSiteRun)
#include "TestSiteRun.moc"
