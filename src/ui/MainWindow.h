#pragma once

#include "MenuHost.h"
#include "MessageBoxPrompter.h"
#include "TwipsLayout.h"
#include "WindowPages.h"
#include "analyze/PageTree.h"
#include "core/Interlocks.h"
#include "core/OptionSet.h"
#include "settings/SavedOptions.h"
#include "settings/Startup.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QTabWidget;
class QUrl;

namespace sorvane {

class FilePanel;
class MainMenu;
struct AnalysisTally;
class WindowJobHost;

// The program's one main window: six tab pages of options, the file panel, the two job buttons,
// the progress display and the result boxes.
class MainWindow : public QMainWindow, public MenuHost, public StartupHost
{
    Q_OBJECT

public:
    // The program owns the shared strings and the saved options; both outlive the window.
    MainWindow(ProgramStrings &strings, SavedOptions &record, QString programDir, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Questions go to message boxes unless a prompter is given (tests answer them); nullptr
    // goes back to message boxes.
    void setPrompter(Prompter *prompter);
    // How "ブラウザで開く" opens a page: the desktop's browser unless a test gives another.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener);
    // Asks the running job to stop, as Esc and the stop button do.
    void stopJob();
    bool isJobRunning() const { return m_jobRunning; }
    // What "ブラウザで開く" opens: the last page a job wrote, or nothing.
    QString lastWrittenPage() const { return m_lastWritten; }

    // The window's loading steps: centred, then the settings file, the start folder and pattern,
    // the read-me and the saved options; failed, with why, when start-up fell back (runStartup).
    Status startUp();
    // Fixes the window's size to its contents; call again when a menu bar is added.
    void fixSize();

    FilePanel &filePanel() { return *m_files; }
    MainMenu &menu() { return *m_menu; }
    Interlocks &interlocks() { return m_interlocks; }
    const TwipsLayout &twipsLayout() const { return m_layout; }
    QTabWidget *tabs() const { return m_tabs; }

    // MenuHost
    QMainWindow *window() override { return this; }
    QPlainTextEdit *htmlBox() override;
    QPlainTextEdit *logBox() override;
    void runOutput() override;
    void runAnalysis() override;
    void runCheck() override;
    void previewAnalysis() override;
    void runRestore() override;
    void shutDown() override;
    OptionSet &options() override { return m_options; }
    ProgramStrings &strings() override { return m_strings; }
    QString programDir() const override { return m_programDir; }
    Status saveSettingsNow() override;
    QByteArray htmlPageEncoding() const override { return m_htmlPageEncoding; }
    QString htmlPageLineBreak() const override { return m_htmlPageLineBreak; }
    // MenuHost and StartupHost
    QString shownFolder() const override;
    void applyStartFilter(const QString &pattern) override;
    Prompter &prompter() override { return *m_prompter; }
    // StartupHost
    bool setFolder(const QString &folder) override;
    void showReadMe(const QString &text) override;

signals:
    // The closing steps have run; the program may end.
    void shutDownFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void connectCommands();
    void buildMenu();
    void runFileDoubleClick();
    void centre();
    QString analysedPagePath() const;
    // The page TextHTML shows: its encoding and line ends are kept when it is saved.
    void takeShownPage(const QString &path);
    bool analyseSubFolders();
    QList<PageFolder> subFolderPages(PageTreeNotes *notes = nullptr) const;
    // Runs a job from its button; a close asked for meanwhile waits until it returns.
    template<typename Job>
    void runJob(Job job);
    // While a job runs, only the progress frame, the tab strip and the log stay usable.
    void holdForJob(bool hold);
    void showWritten(const QString &path);
    void logAnalysisEnd(const AnalysisTally &tally, int folders);
    void openWritten();

    ProgramStrings &m_strings;
    SavedOptions &m_record;
    QString m_programDir;
    OptionSet m_options;
    Interlocks m_interlocks;
    TwipsLayout m_layout;
    QTabWidget *m_tabs = nullptr;
    WindowControls m_controls;
    FilePanel *m_files = nullptr;
    MainMenu *m_menu = nullptr;
    MessageBoxPrompter m_messageBoxes;
    Prompter *m_prompter;
    std::unique_ptr<WindowJobHost> m_host;
    QByteArray m_htmlPageEncoding;
    QString m_htmlPageLineBreak;
    bool m_jobRunning = false;
    QAction *m_stopAction = nullptr;
    QList<QPointer<QWidget>> m_heldWidgets;
    QList<QPointer<QAction>> m_heldActions;
    bool m_logWasReadOnly = false;
    UrlOpener m_openUrl;
    QString m_lastWritten;
    bool m_closeWhenIdle = false;
    bool m_shutDownDone = false;
};

} // namespace sorvane
