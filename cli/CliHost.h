#pragma once

#include "core/JobHost.h"
#include "core/Paths.h"

#include <signal.h>
#include <optional>

namespace sorvane::cli {

// Questions answered by --yes/--no, else at the terminal, else by the default button. Every
// message is printed to stderr.
class CliPrompter : public Prompter
{
public:
    explicit CliPrompter(std::optional<Answer> answerAll);
    Answer ask(const Prompt &prompt) override;

private:
    std::optional<Answer> m_answerAll;
    bool m_interactive;
};

// A selection of named files, all selected; the log goes to stderr as it is written. While it
// lives, a first Ctrl+C asks the job to stop (it ends at the next page and removes what it
// staged); a second ends the program at once, as Ctrl+C always does.
class CliHost : public JobHost
{
public:
    CliHost(QString folder, QStringList entries, std::optional<Answer> answerAll);
    ~CliHost() override;
    CliHost(const CliHost &) = delete;
    CliHost &operator=(const CliHost &) = delete;

    QString folder() const override { return m_folder; }
    int entryCount() const override { return int(m_entries.size()); }
    QString entryName(int index) const override { return m_entries.at(index); }
    bool isSelected(int) const override { return true; }

    void clearLog() override {}
    void appendLog(const QString &text) override;

    QString resultText() const override { return m_result; }
    void setResultText(const QString &text) override { m_result = text; }
    bool showsResultText() const override { return false; }

    void setProgressMaximum(int) override {}
    void setProgressValue(int value) override { m_progress = value; }
    int progressValue() const override { return m_progress; }
    void setProgressCaption(const QString &) override {}

    Prompter &prompter() override { return m_prompter; }
    bool cancelRequested() const override;

private:
#ifndef _WIN32
    struct sigaction m_previousInterrupt;
#endif
    QString m_folder;
    QStringList m_entries;
    QString m_result;
    int m_progress = 0;
    CliPrompter m_prompter;
};

} // namespace sorvane::cli
