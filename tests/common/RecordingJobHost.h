/*
 * Gives a job its input from memory and keeps its output there: the job reads a folder, entries
 * and their selection, and what it logs, reports and shows as progress can be read back
 * afterwards. Questions go to a ScriptedPrompter, whose answers can be queued before the job runs.
 * Nothing resets the counter or the progress history, so a host used for a second job still holds
 * the first one's.
 */
#pragma once

#include "ScriptedPrompter.h"

#include "core/JobHost.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sorvane {

// A host of plain values that records what a job did: for tests and benchmarks.
class RecordingJobHost : public JobHost
{
public:
    RecordingJobHost() = default;
    // The selection takes its length from m_entries, as the parameter has been moved from by then.
    // This relies on m_entries being declared before m_selected.
    RecordingJobHost(QString folder, QStringList entries)
        : m_folder(std::move(folder))
        , m_entries(std::move(entries))
        , m_selected(m_entries.size(), true)
    {
    }

    void setSelection(QString folder, QStringList entries, QList<bool> selected)
    {
        m_folder = std::move(folder);
        m_entries = std::move(entries);
        m_selected = std::move(selected);
    }

    QString folder() const override { return m_folder; }
    int entryCount() const override { return int(m_entries.size()); }
    QString entryName(int index) const override { return m_entries.at(index); }
    // An index beyond a short selection list counts as not selected, while entryName() needs a
    // valid index.
    bool isSelected(int index) const override { return m_selected.value(index); }

    void clearLog() override { m_log.clear(); }
    void appendLog(const QString &text) override { m_log += text; }
    QString log() const { return m_log; }
    void setLog(const QString &log) { m_log = log; }

    QString resultText() const override { return m_result; }
    void setResultText(const QString &text) override
    {
        m_result = text;
        // Counts every call, even one that sets the same text again.
        ++m_resultSets;
    }
    int resultSets() const { return m_resultSets; }

    void setProgressMaximum(int maximum) override { m_maximum = maximum; }
    void setProgressValue(int value) override
    {
        m_value = value;
        m_progressHistory.append(value);
    }
    int progressValue() const override { return m_value; }
    int progressMaximum() const { return m_maximum; }
    const QList<int> &progressHistory() const { return m_progressHistory; }
    void setProgressCaption(const QString &caption) override { m_caption = caption; }
    QString progressCaption() const { return m_caption; }

    Prompter &prompter() override { return m_prompter; }
    ScriptedPrompter &scripted() { return m_prompter; }

private:
    QString m_folder;
    QStringList m_entries;
    QList<bool> m_selected;
    QString m_log;
    QString m_result;
    int m_resultSets = 0;
    int m_maximum = 0;
    int m_value = 0;
    QList<int> m_progressHistory;
    QString m_caption;
    ScriptedPrompter m_prompter;
};

} // namespace sorvane
