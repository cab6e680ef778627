#include "MainWindow.h"

#include "AboutDialog.h"
#include "ChangePreview.h"
#include "CheckFindingsView.h"
#include "FilePanel.h"
#include "MainMenu.h"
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
#include "analyze/SizeCheck.h"
#include "core/Paths.h"
#include "generate/OutputRun.h"
#include "settings/AnalysisOutput.h"
#include "settings/ProgramStrings.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace sorvane {

namespace {

constexpr int ClientWidthTwips = 6972;
constexpr int ClientHeightTwips = 5136;
constexpr int TabsHeightTwips = 5112;
constexpr int OpeningTab = 3; // "設定3"

double screenDpi(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

MainWindow::MainWindow(ProgramStrings &strings, SavedOptions &record, QString programDir, QWidget *parent)
    : QMainWindow(parent)
    , m_strings(strings)
    , m_record(record)
    , m_programDir(std::move(programDir))
    , m_interlocks(m_options)
    , m_layout(screenDpi(this))
    , m_messageBoxes(this)
    , m_prompter(&m_messageBoxes)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Sorvane"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(layoutFont(9));
    buildWindow();
    new OptionBinding(this, m_options, this);
    OptionBinding::mirror(this, m_interlocks);
    bindAnalysisOutput(m_options, m_strings.AnalysisOutDir, m_strings.ReplaceInPlace);
    connectCommands();
    buildMenu();
}

MainWindow::~MainWindow() = default;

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

void MainWindow::fixSize()
{
    // The pages start below the tab strip, whatever height the font gives the strip.
    const int pageWidth = m_layout.x(ClientWidthTwips);
    const int pageHeight = m_layout.y(TabsHeightTwips - WindowPages::TabStripTwips);
    const int stripHeight = m_tabs->tabBar()->sizeHint().height();
    const int frame = m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    m_tabs->setGeometry(0, 0, pageWidth, stripHeight + pageHeight + 2 * frame);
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
    connect(m_files, &FilePanel::folderChanged, this,
            [this](const QString &path) { m_strings.CurrentDir = listedFolder(path); });
}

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

template<typename Job>
void MainWindow::runJob(Job job)
{
    if (m_jobRunning || m_shutDownDone)
        return;
    m_jobRunning = true;
    job();
    m_jobRunning = false;
    // The job may have made the output folder or a page here: the lists show it at once.
    m_files->refresh();
    if (m_closeWhenIdle)
        close();
}

void MainWindow::runOutput()
{
    runJob([this] {
        const int shown = m_host->resultSets();
        OutputRun(m_options, *m_host).run();
        if (m_host->resultSets() != shown)
            takeShownPage(QString());
    });
}

void MainWindow::runAnalysis()
{
    runJob([this] {
        if (analyseSubFolders())
            return;
        const int shown = m_host->resultSets();
        AnalysisRun(m_options, *m_host, m_strings.AnalysisOutDir, m_strings.ReplaceInPlace).run();
        // The one page analysed is shown: saving it from "HTML" keeps the page's own encoding.
        if (m_host->resultSets() != shown)
            takeShownPage(analysedPagePath());
    });
}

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
    if (run)
        runAnalysis();
}

// With ChkSubFolders and no page selected, every page below the shown folder, after one
// question; false when that is not the case, or nothing was found, and the selection is analysed.
QList<PageFolder> MainWindow::subFolderPages(PageTreeNotes *notes) const
{
    if (!m_options.isChecked(Option::ChkSubFolders))
        return {};
    for (int i = 0; i < m_files->entryCount(); ++i) {
        const QString name = m_files->entryName(i);
        if (m_files->isSelected(i) && isPageName(name, PageNameSource::Selected))
            return {};
    }
    const QList<PageFolder> folders = collectPages({m_files->filePath()}, m_strings.AnalysisOutDir, notes);
    qsizetype pages = 0;
    for (const PageFolder &folder : folders)
        pages += folder.pages.size();
    return pages == 0 ? QList<PageFolder>() : folders;
}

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
    analysePageFolders(m_options, *m_host, folders, m_strings.AnalysisOutDir, m_strings.ReplaceInPlace);
    // The pages the folders hold that no run could open are said after the runs' logs.
    for (const QString &page : notes.tooLong)
        m_host->appendLog(AnalysisMessages::pathTooLong(page));
    for (const QString &page : notes.notUtf8)
        m_host->appendLog(AnalysisMessages::nameNotUtf8(page));
    if (m_host->resultSets() != shown)
        takeShownPage(JoinPath(folders.first().pages.first(), folders.first().folder));
    return true;
}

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

StartupOutcome MainWindow::startUp()
{
    centre();
    return runStartup(*this, m_programDir, m_options, m_strings, m_record);
}

void MainWindow::shutDown()
{
    close();
}

Status MainWindow::saveSettingsNow()
{
    return saveAtOnce(m_options, m_strings, m_record);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_jobRunning) {
        // The job owns the window until it returns; the close follows it.
        m_closeWhenIdle = true;
        event->ignore();
        return;
    }
    if (!m_shutDownDone) {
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
