#pragma once

#include "core/JobHost.h"

#include <QList>

namespace sorvane {

// What the work on one page would have done to the host, kept in order so that the host's own
// thread can do it later: log lines, messages (which ask nothing: no question is asked during a
// run on several threads) and the result box.
class PageLog : public JobHost, private Prompter
{
public:
    PageLog() = default;

    // Does to the host what was recorded, in the order it was recorded, and forgets it.
    void replay(JobHost &host);
    void clear() { m_events.clear(); }

    QString folder() const override { return {}; }
    int entryCount() const override { return 0; }
    QString entryName(int) const override { return {}; }
    bool isSelected(int) const override { return false; }

    void clearLog() override {}
    void appendLog(const QString &text) override;

    QString resultText() const override { return {}; }
    void setResultText(const QString &text) override;

    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    int progressValue() const override { return 0; }
    void setProgressCaption(const QString &) override {}

    Prompter &prompter() override { return *this; }

private:
    Answer ask(const Prompt &prompt) override;

    struct Event {
        enum class Kind { Log, Message, Result } kind;
        Prompt prompt; // its text is the log line or the result text for those kinds
    };
    QList<Event> m_events;
};

} // namespace sorvane
