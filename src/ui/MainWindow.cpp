/*
 * The main window: it builds the tab pages, ties their controls to the options and the menu, and
 * runs output, analysis, check, preview and restore as jobs. Each job goes through runJob, which
 * holds the controls, lets the job work through m_host and then gives the controls back.
 * m_jobRunning, m_closeWhenIdle and m_shutDownDone govern what may start and when the window may
 * close. After a run, takeShownPage keeps the encoding and line ends of the page in the HTML box
 * for the save command, and showWritten the file for the browser button.
 */
#include "MainWindow.h"

#include "AboutDialog.h"
#include "ChangePreview.h"
#include "CheckFindingsView.h"
#include "FilePanel.h"
#include "MainMenu.h"
#include "ModalDialogs.h"
#include "MenuTexts.h"
#include "OptionBinding.h"
#include "WindowJobHost.h"
#include "WindowPages.h"
#include "analyze/AnalysisMessages.h"
#include "analyze/AnalysisRun.h"
#include "analyze/CheckRun.h"
#include "analyze/PageFolderRuns.h"
#include "analyze/PageName.h"
#include "analyze/PageTree.h"
#include "analyze/PageEncoding.h"
#include "analyze/RestoreRun.h"
#include "analyze/SizeCheck.h"
#include "core/ImageProbe.h"
#include "core/Paths.h"
#include "generate/OutputMessages.h"
#include "generate/OutputRun.h"
#include "settings/AnalysisOutput.h"
#include "settings/ProgramStrings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

namespace sorvane {

namespace {

// Twips are 1/1440 inch. At 96 dpi 15 of them make a pixel, so the width of 6972 is about 465
// pixels.
constexpr int ClientWidthTwips = 6972;
constexpr int ClientHeightTwips = 5976;
constexpr int TabsHeightTwips = 5952;
constexpr int OpeningTab = 3; // "設定3"

// 96 stands in where the widget has no screen, so the layout still has a scale to work with.
double screenDpi(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

// The order in the body matters: buildWindow makes the controls that connectCommands and buildMenu
// connect, and the menu comes last because it takes this window as its host.
MainWindow::MainWindow(ProgramStrings &strings, SavedOptions &record, QString programDir, QWidget *parent)
    : QMainWindow(parent)
    , m_strings(strings)
    , m_record(record)
    , m_programDir(std::move(programDir))
    , m_interlocks(m_options)
    , m_layout(screenDpi(this))
    , m_messageBoxes(this)
    , m_prompter(&m_messageBoxes)
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Sorvane"));
    // The maximise button is left out because fixSize pins the window to one size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(layoutFont(9));
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        keepModalDialogsOnScreen(*app);
    buildWindow();
    new OptionBinding(this, m_options, this);
    OptionBinding::mirror(this, m_interlocks);
    bindAnalysisOutput(m_options, m_strings.AnalysisOutDir, m_strings.ReplaceInPlace);
    connectCommands();
    buildMenu();
}

MainWindow::~MainWindow() = default;

// WindowPages is only a local builder: the pointers it hands over in m_controls stay in use after
// it is gone. The job host takes those controls by reference, so it can be made only once they
// exist.
void MainWindow::buildWindow()
{
    auto *client = new QWidget(this);
    m_tabs = new QTabWidget(client);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->tabBar()->setFont(layoutFont(9));
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->tabBar()->setUsesScrollButtons(false);
    WindowPages pages(*m_tabs, m_layout);
    m_controls = pages.controls();
    m_files = m_controls.files;
    setCentralWidget(client);

    m_layout.fit();
    m_tabs->setCurrentIndex(OpeningTab);

    m_host = std::make_unique<WindowJobHost>(*m_files, *m_controls.log, *m_controls.html, *m_controls.progress,
                                             *m_controls.process, *m_prompter);
    fixSize();
}

// Runs twice: from buildWindow, while there is no menu bar and its height counts as 0, and from
// buildMenu, when the bar's height has to be added so that it does not take space from the pages.
void MainWindow::fixSize()
{
    // The pages start below the tab strip, whatever height the font gives the strip.
    const int pageWidth = m_layout.x(ClientWidthTwips);
    const int pageHeight = m_layout.y(TabsHeightTwips - WindowPages::TabStripTwips);
    const int stripHeight = m_tabs->tabBar()->sizeHint().height();
    const int frame = m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    // The frame counts twice in the height, once above and once below the page.
    m_tabs->setGeometry(0, 0, pageWidth, stripHeight + pageHeight + 2 * frame);
    // Keeps the strip below the tabs, 5976 - 5952 = 24 twips, under a tab widget whose real height
    // depends on the font.
    const int clientHeight = m_tabs->height() + m_layout.y(ClientHeightTwips - TabsHeightTwips);
    centralWidget()->setFixedSize(pageWidth, clientHeight);
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setFixedSize(pageWidth, clientHeight + menuHeight);
}

void MainWindow::connectCommands()
{
    connect(m_controls.showInfo, &QPushButton::clicked, this, &MainWindow::runOutput);
    connect(m_controls.analyzeHtml, &QPushButton::clicked, this, &MainWindow::runAnalysis);
    connect(m_files, &FilePanel::fileDoubleClicked, this, &MainWindow::runFileDoubleClick);
    connect(m_controls.checkHtml, &QPushButton::clicked, this, &MainWindow::runCheck);
    connect(m_controls.previewChanges, &QPushButton::clicked, this, &MainWindow::previewAnalysis);
    connect(m_controls.stopRun, &QPushButton::clicked, this, &MainWindow::stopJob);
    connect(m_controls.openInBrowser, &QPushButton::clicked, this, &MainWindow::openWritten);
    // Escape stops a job from anywhere in the window. The action starts disabled and holdForJob
    // enables it only for the length of a job, so at other times it does not claim the key.
    m_stopAction = new QAction(this);
    m_stopAction->setObjectName(QStringLiteral("StopJob"));
    m_stopAction->setShortcut(QKeySequence(Qt::Key_Escape));
    m_stopAction->setShortcutContext(Qt::WindowShortcut);
    m_stopAction->setEnabled(false);
    connect(m_stopAction, &QAction::triggered, this, &MainWindow::stopJob);
    addAction(m_stopAction);
    connect(m_files, &FilePanel::folderChanged, this,
            [this](const QString &path) { m_strings.CurrentDir = listedFolder(path); });
}

// The buttons on the pages use the menu's own slots, so a button and its menu entry do the same
// thing.
void MainWindow::buildMenu()
{
    m_menu = new MainMenu(*this, this);
    connect(m_controls.save, &QPushButton::clicked, m_menu, &MainMenu::saveHtml);
    connect(m_controls.selectAllText, &QPushButton::clicked, m_menu, &MainMenu::copyAll);
    connect(m_controls.bootEditor, &QPushButton::clicked, m_menu, &MainMenu::startEditor);
    connect(m_controls.siteRoot, &QPushButton::clicked, m_menu, &MainMenu::pickSiteRoot);
    connect(m_controls.findings, &CheckFindingsView::openRequested, m_menu, &MainMenu::openInEditor);
    setWindowIcon(programIcon());
    fixSize();
}

// Null goes back to the message boxes. The job host is told as well, so questions from a running
// job take the same way as the window's own.
void MainWindow::setPrompter(Prompter *prompter)
{
    m_prompter = prompter ? prompter : &m_messageBoxes;
    m_host->setPrompter(*m_prompter);
}

QPlainTextEdit *MainWindow::htmlBox()
{
    return m_controls.html;
}

QPlainTextEdit *MainWindow::logBox()
{
    return m_controls.log;
}

// Runs the job within this call and returns when it is done. A request that comes while another
// job runs, or after shutdown, is dropped without a word; callers that need to know must look at
// what their job set, as previewAnalysis does.
template<typename Job>
void MainWindow::runJob(Job job)
{
    if (m_jobRunning || m_shutDownDone)
        return;
    m_host->startJob();
    holdForJob(true);
    job();
    m_host->flushLog();
    holdForJob(false);
    // The job may have made the output folder or a page here: the lists show it at once.
    m_files->refresh();
    // closeEvent turned down a close during the job and left this flag. It has to be acted on
    // after holdForJob(false), or m_jobRunning would make closeEvent refuse again.
    if (m_closeWhenIdle)
        close();
}

void MainWindow::setUrlOpener(UrlOpener opener)
{
    m_openUrl = std::move(opener);
}

// Only asks for the stop: the controls stay held until the job has returned to runJob. The button
// goes off at once, and further requests do nothing.
void MainWindow::stopJob()
{
    if (!m_jobRunning || m_host->cancelRequested())
        return;
    m_host->requestCancel();
    m_controls.process->setText(MenuTexts::stopping());
    m_controls.stopRun->setEnabled(false);
}

// Holding notes each widget and action it disables, and releasing enables just those, so a control
// that was already off for another reason stays off. The calls must come in pairs, as runJob makes
// them.
void MainWindow::holdForJob(bool hold)
{
    m_jobRunning = hold;
    m_stopAction->setEnabled(hold);
    m_controls.stopRun->setEnabled(hold);
    if (hold) {
        m_controls.openInBrowser->setEnabled(false);
        // The job reads the options and the selection on other threads: nothing that changes
        // them takes input until it returns. The log stays readable as it fills.
        QWidget *filePage = m_controls.meter->parentWidget();
        // A disabled parent disables its children too. The file page holds the meter, which must
        // stay live, so that page is held child by child; the log page is left out altogether and
        // the others are held whole.
        QWidget *logPage = m_controls.log->parentWidget();
        QList<QWidget *> held;
        for (int i = 0; i < m_tabs->count(); ++i) {
            QWidget *page = m_tabs->widget(i);
            if (page == filePage) {
                for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    if (child != m_controls.meter)
                        held.append(child);
                }
            } else if (page != logPage) {
                held.append(page);
            }
        }
        for (QWidget *widget : held) {
            // What is already disabled is not noted, or the release would switch on something that
            // was off before the job.
            if (widget->isEnabled()) {
                widget->setEnabled(false);
                m_heldWidgets.append(widget);
            }
        }
        // Reaches the menu entries as well, since the menu bar lies below the window. With its
        // action disabled, a menu key also falls through MainMenu's event filter.
        for (QAction *action : findChildren<QAction *>()) {
            if (action != m_stopAction && action->isEnabled()) {
                action->setEnabled(false);
                m_heldActions.append(action);
            }
        }
        // The former state is kept because the log may have been read-only before the job.
        m_logWasReadOnly = m_controls.log->isReadOnly();
        m_controls.log->setReadOnly(true);
        return;
    }
    // The pointers are guarded: a widget or action destroyed during the job reads as null and is
    // passed over.
    for (const QPointer<QWidget> &widget : std::as_const(m_heldWidgets)) {
        if (widget)
            widget->setEnabled(true);
    }
    for (const QPointer<QAction> &action : std::as_const(m_heldActions)) {
        if (action)
            action->setEnabled(true);
    }
    m_heldWidgets.clear();
    m_heldActions.clear();
    m_controls.log->setReadOnly(m_logWasReadOnly);
    // Comes back only if there is a written page to open, from this job or an earlier one.
    m_controls.openInBrowser->setEnabled(!m_lastWritten.isEmpty());
}

// An empty path forgets the last page, and the browser button then stays off when the job ends.
void MainWindow::showWritten(const QString &path)
{
    m_lastWritten = path;
}

// The file is looked for at each click, as it may have been moved or deleted since the run. A
// missing file and a browser that does not start give the same message.
void MainWindow::openWritten()
{
    if (m_lastWritten.isEmpty())
        return;
    if (!QFileInfo(m_lastWritten).isFile() || !m_openUrl(QUrl::fromLocalFile(QFileInfo(m_lastWritten).absoluteFilePath())))
        m_prompter->ask({MenuTexts::browserFailed(m_lastWritten), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
}

void MainWindow::runOutput()
{
    runJob([this] {
        // The count of result sets is compared before and after: a change means that the run put
        // something new into the HTML box. The box then no longer holds an analysed page, and the
        // empty path makes takeShownPage forget the old encoding and line ends.
        const int shown = m_host->resultSets();
        OutputRun run(m_options, *m_host);
        run.run();
        if (m_host->resultSets() != shown)
            takeShownPage(QString());
        // A cancelled run, or one that met no images, adds no summary and leaves the browser
        // button on the page written before.
        if (run.wasCancelled() || run.imagesWritten() + run.imagesSkipped() == 0)
            return;
        // The log ends with what the run did and where the page went.
        m_host->appendLog(OutputMessages::imagesSummary(run.imagesWritten(), run.imagesSkipped()));
        if (!run.writtenFile().isEmpty())
            m_host->appendLog(OutputMessages::pageWrittenTo(run.writtenFile()));
        showWritten(run.writtenFile());
    });
}

// Tries the folders below first. True from analyseSubFolders means that the request is settled,
// even by a "No", so the selection is analysed only after false.
void MainWindow::runAnalysis()
{
    runJob([this] {
        if (analyseSubFolders())
            return;
        const int shown = m_host->resultSets();
        AnalysisRun run(m_options, *m_host, m_strings.AnalysisOutDir, m_strings.ReplaceInPlace);
        const bool wentToEnd = run.run().finished();
        // The one page analysed is shown: saving it from "HTML" keeps the page's own encoding.
        if (m_host->resultSets() != shown)
            takeShownPage(analysedPagePath());
        // A cancelled run still gets its summary, as pages may have been written before the stop;
        // a run that ended early for another reason gets none.
        if (wentToEnd || run.wasCancelled())
            logAnalysisEnd(run.tally(), 1);
    });
}

// Ends the log of one folder's run or of many. firstWritten may be empty when no page was written,
// which also turns the browser button off.
void MainWindow::logAnalysisEnd(const AnalysisTally &tally, int folders)
{
    // The line the command line ends with, then where the results are.
    m_host->appendLog(AnalysisMessages::summary(tally.written, tally.unchanged, tally.failed) + u"\r\n");
    const bool replacing = ProgramWords::isReplaceInPlace(m_strings.ReplaceInPlace);
    // An empty setting means the program's default folder name. JoinPath below sets the name into
    // the folder that was analysed.
    const QString outDir = m_strings.AnalysisOutDir.isEmpty() ? QString(ProgramWords::AnalysisOutDir) : m_strings.AnalysisOutDir;
    if (folders > 1)
        m_host->appendLog(AnalysisMessages::resultsInEachFolder(outDir, folders, replacing));
    else
        m_host->appendLog(AnalysisMessages::resultsFolder(JoinPath(outDir, m_host->folder()), replacing ? m_host->folder() : QString()));
    showWritten(tally.firstWritten);
}

// The list of findings is started afresh for the shown folder, and the sink adds each finding as
// the check reports it, not all at the end.
void MainWindow::runCheck()
{
    runJob([this] {
        m_controls.findings->begin(m_files->filePath());
        CheckRun check(m_options, *m_host, m_strings.AnalysisOutDir);
        check.setFindingSink([this](const SizeFinding &finding) { m_controls.findings->add(finding); });
        check.run();
    });
}

void MainWindow::previewAnalysis()
{
    bool run = false;
    runJob([this, &run] {
        ChangePreview preview(m_options, *m_host, m_strings, subFolderPages());
        run = preview.collect() && preview.ask(this);
    });
    // The analysis starts after runJob has returned; from inside the lambda it would be refused,
    // because m_jobRunning is still set there. run stays false if the preview was dropped, failed
    // to collect or was declined.
    if (run)
        runAnalysis();
}

// The selected pages, or with none selected every page whose original the folder's output keeps.
void MainWindow::runRestore()
{
    runJob([this] {
        m_host->clearLog();
        PageFolder folder{m_host->folder(), {}, true};
        for (int i = 0; i < m_host->entryCount(); ++i) {
            if (m_host->isSelected(i))
                folder.pages.append(m_host->entryName(i));
        }
        // True only when no page was selected, the case in which the kept originals decide what is
        // restored.
        folder.found = folder.pages.isEmpty();
        RestoreRun run(*m_host, m_strings.AnalysisOutDir);
        run.run({folder});
        const RestoreTally &tally = run.tally();
        m_host->appendLog(AnalysisMessages::restoreSummary(tally.restored, tally.tidied, tally.refused, false) + u"\r\n");
    });
}

// With ChkSubFolders and no page selected, every page below the shown folder, after one
// question; false when that is not the case, or nothing was found, and the selection is analysed.
QList<PageFolder> MainWindow::subFolderPages(PageTreeNotes *notes) const
{
    if (!m_options.isChecked(Option::ChkSubFolders))
        return {};
    // Only a selected page turns the sub-folders off; a selected image does not count.
    for (int i = 0; i < m_files->entryCount(); ++i) {
        const QString name = m_files->entryName(i);
        if (m_files->isSelected(i) && isPageName(name, PageNameSource::Selected))
            return {};
    }
    const QList<PageFolder> folders = collectPages({m_files->filePath()}, m_strings.AnalysisOutDir, notes);
    qsizetype pages = 0;
    for (const PageFolder &folder : folders)
        pages += folder.pages.size();
    // Folders without a single page count as nothing found, so callers need only test for an empty
    // list.
    return pages == 0 ? QList<PageFolder>() : folders;
}

// Returns false only when there are no pages to offer, and runAnalysis then goes on with the
// selection. Declining the question returns true, so that "No" does not start another analysis.
bool MainWindow::analyseSubFolders()
{
    PageTreeNotes notes;
    const QList<PageFolder> folders = subFolderPages(&notes);
    if (folders.isEmpty())
        return false;
    qsizetype pages = 0;
    for (const PageFolder &folder : folders)
        pages += folder.pages.size();
    QString text = AnalysisMessages::subFoldersQuestion(int(pages), int(folders.size()));
    // Replacing pages all over a site deserves saying so, and where the originals are kept.
    if (ProgramWords::isReplaceInPlace(m_strings.ReplaceInPlace))
        text += u"\r\n\r\n" + AnalysisMessages::replacingNote(m_strings.AnalysisOutDir);
    const Prompt question{text, {}, Buttons::YesNo, Icon::Question, Answer::Yes};
    if (m_prompter->ask(question) != Answer::Yes)
        return true;
    const int shown = m_host->resultSets();
    const PageFolderOutcome outcome
        = analysePageFolders(m_options, *m_host, folders, m_strings.AnalysisOutDir, m_strings.ReplaceInPlace);
    // The pages the folders hold that no run could open are said after the runs' logs.
    for (const QString &page : notes.tooLong)
        m_host->appendLog(AnalysisMessages::pathTooLong(page));
    logAnalysisEnd(outcome.tally, int(folders.size()));
    if (m_host->resultSets() != shown)
        takeShownPage(JoinPath(folders.first().pages.first(), folders.first().folder));
    return true;
}

// Reads the page from disk for the two values that saveHtml asks for through the menu's host. With
// an empty path or an unreadable file both are cleared, and saveHtml then uses CR LF and, unless
// the text declares a charset, UTF-8.
void MainWindow::takeShownPage(const QString &path)
{
    QFile page(path);
    if (path.isEmpty() || !page.open(QIODevice::ReadOnly)) {
        m_htmlPageEncoding.clear();
        m_htmlPageLineBreak.clear();
        return;
    }
    const QByteArray bytes = page.readAll();
    m_htmlPageEncoding = detectPageEncoding(bytes);
    m_htmlPageLineBreak = decodePage(bytes).lineBreak;
}

QString MainWindow::analysedPagePath() const
{
    // The run shows the page only when it analysed just one; the page in the folder, rewritten
    // or not, is in the encoding it was read in.
    QString page;
    for (int i = 0; i < m_files->entryCount(); ++i) {
        if (!m_files->isSelected(i) || !isPageName(m_files->entryName(i), PageNameSource::Selected))
            continue;
        // A second selected page makes the answer empty. With a.htm and pic.gif selected the
        // result is a.htm in the shown folder; with a.htm and b.htm it is empty.
        if (!page.isEmpty())
            return {};
        page = m_files->entryName(i);
    }
    return page.isEmpty() ? QString() : JoinPath(page, m_files->filePath());
}

void MainWindow::runFileDoubleClick()
{
    // The combo box's text decides, letter for letter, whatever the list's pattern is.
    if (ProgramWords::isImageFilter(m_files->patternText()))
        runOutput();
    else
        runAnalysis();
}

QString MainWindow::shownFolder() const
{
    return listedFolder(m_files->folderPath());
}

// The list is filtered by the text the box holds after the change, so the box and the list agree.
void MainWindow::applyStartFilter(const QString &pattern)
{
    m_files->setPatternText(pattern);
    m_files->setPattern(m_files->patternText());
}

void MainWindow::centre()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Takes the larger of the two sizes, as the frame may not be known before the window is first
    // shown. On a screen 1920 wide a window of 465 gets its left edge at 960 - 232 = 728.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    move(area.left() + area.width() / 2 - size.width() / 2, area.top() + area.height() / 2 - size.height() / 2);
}

bool MainWindow::setFolder(const QString &folder)
{
    return m_files->setFolder(folder);
}

void MainWindow::showReadMe(const QString &text)
{
    logBox()->setPlainText(text);
}

Status MainWindow::startUp()
{
    centre();
    return runStartup(*this, m_programDir, m_options, m_strings, m_record);
}

// Goes through close(), so closeEvent stays the one place where the window is shut down, whichever
// way the user leaves.
void MainWindow::shutDown()
{
    close();
}

Status MainWindow::saveSettingsNow()
{
    return saveAtOnce(m_options, m_strings, m_record);
}

// During a job the close is put off: it asks for the stop, and runJob closes the window later.
// Otherwise the first close runs the shutdown and is accepted even if saving the settings failed.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_jobRunning) {
        // Closing stops the job as the stop button does; the window closes as soon as the job
        // has returned, its pages as they were and its temporaries gone.
        m_closeWhenIdle = true;
        stopJob();
        event->ignore();
        return;
    }
    if (!m_shutDownDone) {
        // Set before anything else, so a further close event, for instance while the message below
        // is open, does not save again or repeat the signal. runJob starts nothing from here on.
        m_shutDownDone = true;
        const Status saved = runShutdown(m_options, m_strings, m_record, [this] { m_menu->closeHelp(); });
        // The program ends all the same; the user learns the settings were not kept.
        if (saved.failed())
            m_prompter->ask({saved.error(), QString(), Buttons::Ok, Icon::Exclamation, Answer::Ok});
        emit shutDownFinished();
    }
    event->accept();
}

} // namespace sorvane
