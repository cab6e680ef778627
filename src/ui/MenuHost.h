#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QMainWindow;
class QPlainTextEdit;

namespace sorvane {

class OptionSet;
class Prompter;
struct ProgramStrings;

// What the menu bar, the commands of the "HTML" page and the dialogs need from the main window.
// The main window implements it; the menu class (MainMenu) owns the commands and the main window
// connects its buttons CmdSave, CmdSelAllText and CmdBootEditor to them.
class MenuHost
{
public:
    virtual ~MenuHost() = default;

    virtual QMainWindow *window() = 0;
    virtual QPlainTextEdit *htmlBox() = 0; // TextHTML
    virtual QPlainTextEdit *logBox() = 0;  // TextLog

    virtual void runOutput() = 0;   // as the click of CmdShowInfo
    virtual void runAnalysis() = 0; // as the click of CmdAnlyzeHTML
    virtual void runCheck() = 0;    // the size check over the selected pages; writes nothing
    virtual void previewAnalysis() {} // what the analysis would change, before it writes anything
    virtual void runRestore() = 0;  // the kept originals back over the selected pages (all, with none selected)
    virtual void shutDown() = 0;    // the window's closing steps, then the program ends

    virtual QString shownFolder() const = 0; // the folder the folder list shows
    // The combo box text and the file list pattern both become the pattern.
    virtual void applyStartFilter(const QString &pattern) = 0;

    virtual OptionSet &options() = 0;
    virtual ProgramStrings &strings() = 0;
    virtual Prompter &prompter() = 0;
    virtual QString programDir() const = 0;
    // The encoding of the page whose analysis put the text into TextHTML; empty when the text
    // did not come from a page.
    virtual QByteArray htmlPageEncoding() const { return {}; }
    // The line break of that page; empty for the CR LF the program's own texts have.
    virtual QString htmlPageLineBreak() const { return {}; }

    // Takes the option snapshot and writes the settings file now; a failure carries the message to show.
    virtual Status saveSettingsNow() = 0;
};

} // namespace sorvane
