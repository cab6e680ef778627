/*
 * Stands in for the main window when menus and dialogs are run without the real program. It owns a
 * small QMainWindow with three text boxes, and answers requests from public fields that a test
 * sets beforehand. Jobs are counted instead of run, and saves and filters are recorded in lists,
 * so a test reads the same object afterwards to see what was asked of it. State builds up over the
 * host's lifetime, so a test that reuses one host has to reset the fields it checks.
 */
#pragma once

#include "common/ScriptedPrompter.h"
#include "core/OptionSet.h"
#include "core/Prompter.h"
#include "settings/ProgramStrings.h"
#include "ui/MenuHost.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

// A main window with the two result boxes and one more text box to hold the focus, recording
// what the menus ask of it.
class FakeMenuHost : public sorvane::MenuHost
{
public:
    FakeMenuHost()
    {
        // The widgets are created without a parent. The layout hands them to the central widget,
        // and setCentralWidget gives that to m_window, which deletes them all.
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        m_html = new QPlainTextEdit;
        m_html->setObjectName(QStringLiteral("TextHTML"));
        m_log = new QPlainTextEdit;
        m_log->setObjectName(QStringLiteral("TextLog"));
        m_other = new QLineEdit;
        m_other->setObjectName(QStringLiteral("TxtOther"));
        layout->addWidget(m_html);
        layout->addWidget(m_log);
        layout->addWidget(m_other);
        m_window.setCentralWidget(central);
        m_window.resize(500, 400);
    }

    QMainWindow *window() override { return &m_window; }
    QPlainTextEdit *htmlBox() override { return m_html; }
    QPlainTextEdit *logBox() override { return m_log; }
    QLineEdit *otherBox() { return m_other; }

    void runOutput() override { ++outputRuns; }
    void runAnalysis() override { ++analysisRuns; }
    void runCheck() override { ++checkRuns; }
    void runRestore() override { ++restoreRuns; }
    void shutDown() override { ++shutDowns; }

    QString shownFolder() const override { return folder; }
    void applyStartFilter(const QString &pattern) override { appliedFilters.append(pattern); }

    sorvane::OptionSet &options() override { return m_options; }
    sorvane::ProgramStrings &strings() override { return m_strings; }
    sorvane::Prompter &prompter() override { return m_prompter; }
    sorvane::ScriptedPrompter &scripted() { return m_prompter; }
    QString programDir() const override { return programFolder; }
    QByteArray htmlPageEncoding() const override { return pageEncoding; }

    sorvane::Status saveSettingsNow() override
    {
        // The copy is taken before the outcome is decided, so a save that is made to fail is
        // recorded too.
        savedSnapshots.append(m_strings);
        return saveFailure ? sorvane::Status(sorvane::Unexpected(*saveFailure)) : sorvane::Status();
    }

    int outputRuns = 0;
    int analysisRuns = 0;
    int checkRuns = 0;
    int restoreRuns = 0;
    int shutDowns = 0;
    QString folder = QStringLiteral("/srv/pages");
    QString programFolder;
    QByteArray pageEncoding;
    QStringList appliedFilters;
    QList<sorvane::ProgramStrings> savedSnapshots;
    // Empty means that saving succeeds. A text here makes saveSettingsNow() fail with that text as
    // its error.
    std::optional<QString> saveFailure;

private:
    // Held by value, so its destructor frees the boxes. The three pointers below are borrowed from
    // it and must not be deleted.
    QMainWindow m_window;
    QPlainTextEdit *m_html = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QLineEdit *m_other = nullptr;
    sorvane::OptionSet m_options;
    sorvane::ProgramStrings m_strings;
    sorvane::ScriptedPrompter m_prompter;
};
