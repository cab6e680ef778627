#pragma once

#include "Prompter.h"

#include <QString>
#include <QStringList>

namespace sorvane {

// The files a job is run over.
class JobSelection
{
public:
    virtual ~JobSelection() = default;

    // The folder of the listed files (it may end in a separator at a root).
    virtual QString folder() const = 0;
    virtual int entryCount() const = 0;
    virtual QString entryName(int index) const = 0;
    virtual bool isSelected(int index) const = 0;
};

// What the work on a page or an image reports: log lines, the page for the result box and
// messages that ask nothing. A page done on another thread reports to a recording of it.
class JobLog
{
public:
    virtual ~JobLog() = default;

    // Appends exactly the given text; log lines carry their own CR LF.
    virtual void appendLog(const QString &text) = 0;
    virtual void setResultText(const QString &text) = 0;
    // A message box with only OK; its answer tells nothing.
    virtual void tell(const Prompt &message) = 0;
};

// The progress display of a running job, and the user's way to stop it.
class JobProgress
{
public:
    virtual ~JobProgress() = default;

    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual int progressValue() const = 0;
    virtual void setProgressCaption(const QString &caption) = 0;

    // Called now and then while the job waits for work done on other threads, so that a window
    // can keep itself drawn.
    virtual void waitingForWork() {}
    // Whether the user asked the running job to stop (Esc or the stop button); a job looks now
    // and then and ends early, leaving every file as it was.
    virtual bool cancelRequested() const { return false; }
};

// What a whole job needs from the window: the file selection, the log and the result box, the
// progress display and the message boxes (the questions, through prompter()). The window
// implements it with widgets; tests and the command line with plain values.
class JobHost : public JobSelection, public JobLog, public JobProgress
{
public:
    virtual void clearLog() = 0;
    virtual QString resultText() const = 0;
    // Whether the result box is seen at all; a host without one spares the job building its text.
    virtual bool showsResultText() const { return true; }

    virtual Prompter &prompter() = 0;

    void tell(const Prompt &message) override { prompter().ask(message); }
};

// How a job over a host's selection ended: the analysis, the output and the check give it back
// alike. What went wrong is in the log and the messages shown already; the caller learns only
// whether the job went to its end.
struct JobResult {
    enum class End {
        Finished,  // went to its end
        Stopped,   // a message ended it early (nothing to do, an option out of range, a file not written)
        Cancelled, // the host asked it to stop
    };
    End end = End::Finished;
    // What the check found: one log line each.
    int findings = 0;

    bool finished() const { return end == End::Finished; }
    bool cancelled() const { return end == End::Cancelled; }
};

} // namespace sorvane
