#pragma once

#include "core/JobHost.h"

#include <QList>

namespace sorvane {

// What the work on one page reported, kept in order so that the host's own thread can hand it
// on later: log lines, messages (which ask nothing) and the result box.
class PageLog : public JobLog
{
public:
    PageLog() = default;

    // Does to the host what was recorded, in the order it was recorded, and forgets it.
    void replay(JobHost &host);
    void clear() { m_events.clear(); }

    void appendLog(const QString &text) override;
    void setResultText(const QString &text) override;
    void tell(const Prompt &message) override;

private:
    struct Event {
        enum class Kind { Log, Message, Result } kind;
        Prompt prompt; // its text is the log line or the result text for those kinds
    };
    QList<Event> m_events;
};

} // namespace sorvane
