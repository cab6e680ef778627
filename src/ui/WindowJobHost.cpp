#include "WindowJobHost.h"

#include "BoxText.h"
#include "FilePanel.h"
#include "core/Paths.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>

namespace sorvane {

WindowJobHost::WindowJobHost(FilePanel &files, QPlainTextEdit &log, QPlainTextEdit &html, QProgressBar &bar,
                             QLabel &caption, Prompter &prompter)
    : m_files(files)
    , m_log(log)
    , m_html(html)
    , m_bar(bar)
    , m_caption(caption)
    , m_prompter(&prompter)
{
}

QString WindowJobHost::folder() const
{
    return listedFolder(m_files.filePath());
}

int WindowJobHost::entryCount() const
{
    return m_files.entryCount();
}

QString WindowJobHost::entryName(int index) const
{
    return m_files.entryName(index);
}

bool WindowJobHost::isSelected(int index) const
{
    return m_files.isSelected(index);
}

void WindowJobHost::clearLog()
{
    m_pendingLog.clear();
    m_log.clear();
}

void WindowJobHost::appendLog(const QString &text)
{
    // Names carry the bytes that are not UTF-8 as they are; the log shows them escaped.
    m_pendingLog += shownName(text);
    // The first lines of a run, about a screenful, show at once; the rest with the next repaint.
    constexpr int FirstLines = 40;
    if (m_log.document()->blockCount() < FirstLines)
        flushLog();
}

void WindowJobHost::startJob()
{
    m_cancelRequested = false;
    m_sinceJobStart.start();
    m_sinceRepaint.invalidate();
}

void WindowJobHost::flushLog()
{
    if (m_pendingLog.isEmpty())
        return;
    QTextCursor cursor(m_log.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_pendingLog);
    m_pendingLog.clear();
}

QString WindowJobHost::resultText() const
{
    return crLfText(m_html);
}

void WindowJobHost::setResultText(const QString &text)
{
    m_html.setPlainText(text);
    ++m_resultSets;
}

void WindowJobHost::setProgressMaximum(int maximum)
{
    m_bar.setMaximum(maximum);
    repaintProgressNowAndThen();
}

void WindowJobHost::setProgressValue(int value)
{
    m_bar.setValue(value);
    // A run of thousands of small pages moves the bar faster than anyone sees; the last step
    // is always drawn.
    if (value >= m_bar.maximum())
        repaintProgress();
    else
        repaintProgressNowAndThen();
}

int WindowJobHost::progressValue() const
{
    return m_bar.value();
}

void WindowJobHost::setProgressCaption(const QString &caption)
{
    m_caption.setText(caption);
    repaintProgressNowAndThen();
}

void WindowJobHost::waitingForWork()
{
    repaintProgressNowAndThen();
}

void WindowJobHost::repaintProgress()
{
    flushLog();
    QCoreApplication::processEvents();
    m_sinceRepaint.start();
}

void WindowJobHost::repaintProgressNowAndThen()
{
    constexpr qint64 Interval = 25; // ms
    // Redrawing the window its job has just greyed out takes as long as the first pages: they
    // go first, and the window follows within a glance.
    constexpr qint64 FirstRedraw = 100; // ms
    if (!m_sinceRepaint.isValid()) {
        if (m_sinceJobStart.isValid() && m_sinceJobStart.elapsed() < FirstRedraw)
            return;
        repaintProgress();
    } else if (m_sinceRepaint.elapsed() >= Interval) {
        repaintProgress();
    }
}

} // namespace sorvane
