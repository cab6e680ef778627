#pragma once

#include <QFont>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace sorvane {

class FilePanel;
class TwipsLayout;

// The font of the window, by the name the layout gives, with the Japanese families to fall back on.
QFont layoutFont(double pointSize, bool bold = false);

// The controls of the pages that the window wires to its commands and hands to the jobs.
struct WindowControls {
    FilePanel *files = nullptr;
    QPushButton *showInfo = nullptr;      // CmdShowInfo
    QPushButton *analyzeHtml = nullptr;   // CmdAnlyzeHTML
    QPushButton *siteRoot = nullptr;      // CmdSiteRoot
    QPushButton *selectAllText = nullptr; // CmdSelAllText
    QPushButton *bootEditor = nullptr;    // CmdBootEditor
    QPushButton *save = nullptr;          // CmdSave
    QPlainTextEdit *html = nullptr;       // TextHTML
    QPlainTextEdit *log = nullptr;        // TextLog
    QProgressBar *progress = nullptr;     // PrBar
    QLabel *process = nullptr;            // LblProcess
    QGroupBox *meter = nullptr;           // FrmMeter, which stays usable while a job runs
    QPushButton *stopRun = nullptr;       // CmdStopRun
    QPushButton *openInBrowser = nullptr; // CmdOpenBrowser
    // Added beside the analysis: the check, the preview of its changes, the check's findings.
    QPushButton *checkHtml = nullptr;     // CmdCheckHTML
    QPushButton *previewChanges = nullptr; // CmdPreviewHTML
    class CheckFindingsView *findings = nullptr;
};

// Builds the six tab pages of SSTab1 with every control, caption and object name; where each
// control goes is in twips, measured from the top of the tab control.
class WindowPages
{
public:
    WindowPages(QTabWidget &tabs, TwipsLayout &layout);

    FilePanel *filePanel() const { return m_controls.files; }
    const WindowControls &controls() const { return m_controls; }
    // The height, in twips, that the tab strip takes from the top of every page.
    static constexpr int TabStripTwips = 240;

private:
    QWidget *newPage(const QString &caption);
    void buildFilePage();
    void buildCommonPage();
    void buildMarkupFrame(QWidget *page);
    void buildSiteRow(QWidget *page);
    void buildOutputPage1();
    void buildLinkFrame(QWidget *page);
    void buildTableFrame(QWidget *page);
    void buildOutputPage2();
    void buildHtmlPage();
    void buildLogPage();

    QGroupBox *frame(QWidget *page, const char *name, const QString &title, int left, int top, int width,
                     int height);
    QLabel *heading(QWidget *page, const char *name, const QString &text, int left, int top);
    void placeOnPage(QWidget *widget, int left, int top, int width = 0, int height = 0);
    // A check box that stands on the top edge of its frame, where the frame's caption would be.
    QCheckBox *edgeCheck(QGroupBox *frame, const char *name, const QString &text);

    QTabWidget &m_tabs;
    TwipsLayout &m_layout;
    WindowControls m_controls;
};

QLabel *newLabel(QWidget *parent, const char *name, const QString &text);
// A command button of a page; never one that Enter presses by default.
QPushButton *newButton(QWidget *parent, const char *name, const QString &text);
QCheckBox *newCheck(QWidget *parent, const char *name, const QString &text);
QRadioButton *newOption(QWidget *parent, const char *group, int index, const QString &text);
QLineEdit *newEdit(QWidget *parent, const char *name, int minimumChars = 0);
QPlainTextEdit *newTextBox(QWidget *parent, const char *name, bool wrap);

} // namespace sorvane
