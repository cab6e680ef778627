#pragma once

#include "core/JobHost.h"

#include <QElapsedTimer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace sorvane {

class FilePanel;

// The jobs' view of the main window: the file panel's selection, TextLog, TextHTML, PrBar and
// LblProcess. The jobs run on the GUI thread (their pages may be done on others), so the
// window's events, input included, are handled as the progress moves, a few dozen times a
// second at most, and while the job waits for its threads: the window stays drawn and the user
// can stop the job. The window keeps the rest of itself disabled meanwhile.
class WindowJobHost : public JobHost
{
public:
    WindowJobHost(FilePanel &files, QPlainTextEdit &log, QPlainTextEdit &html, QProgressBar &bar,
                  QLabel &caption, Prompter &prompter);

    void setPrompter(Prompter &prompter) { m_prompter = &prompter; }

    QString folder() const override;
    int entryCount() const override;
    QString entryName(int index) const override;
    bool isSelected(int index) const override;

    void clearLog() override;
    void appendLog(const QString &text) override;

    QString resultText() const override;
    void setResultText(const QString &text) override;

    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    int progressValue() const override;
    void setProgressCaption(const QString &caption) override;

    // A question shows with the log as it stands.
    Prompter &prompter() override
    {
        flushLog();
        return *m_prompter;
    }
    void waitingForWork() override;
    bool cancelRequested() const override { return m_cancelRequested; }
    // Esc or the stop button; a new job starts with the request cleared.
    void requestCancel() { m_cancelRequested = true; }
    // A new job: the stop request cleared, and the window, its controls just held, redrawn
    // a moment later, once the job's first lines are in the log: the first pages do not wait
    // for a redraw of the whole window.
    void startJob();
    // Puts the lines appended since the last repaint into TextLog; the window calls it when a job
    // has returned.
    void flushLog();
    // How many times a job has replaced the text of TextHTML.
    int resultSets() const { return m_resultSets; }

private:
    void repaintProgress();
    void repaintProgressNowAndThen();

    FilePanel &m_files;
    QPlainTextEdit &m_log;
    QPlainTextEdit &m_html;
    QProgressBar &m_bar;
    QLabel &m_caption;
    Prompter *m_prompter;
    int m_resultSets = 0;
    QElapsedTimer m_sinceRepaint;
    QElapsedTimer m_sinceJobStart;
    bool m_cancelRequested = false;
    // Past the first lines, lines go into TextLog with each repaint, not one by one: a run of
    // thousands of pages would spend longer laying out the log than doing the pages.
    QString m_pendingLog;
};

} // namespace sorvane
