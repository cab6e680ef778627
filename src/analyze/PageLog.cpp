/*
 * Queues log text, results and messages in one list of events, which replay() later passes to a
 * host in the same order and then empties.
 */
#include "PageLog.h"

namespace sorvane {

void PageLog::appendLog(const QString &text)
{
    // A page's tags log line after line; one event for the run of them keeps replaying cheap.
    if (!m_events.isEmpty() && m_events.last().kind == Event::Kind::Log)
        m_events.last().prompt.text += text;
    else
        m_events.append({Event::Kind::Log, Prompt{text, {}, Buttons::Ok, Icon::None, Answer::Ok}});
}

void PageLog::setResultText(const QString &text)
{
    // Only the text is read back in replay(); the buttons, icon and answer just fill the Prompt.
    m_events.append({Event::Kind::Result, Prompt{text, {}, Buttons::Ok, Icon::None, Answer::Ok}});
}

void PageLog::tell(const Prompt &message)
{
    // A message also ends a run of log text: what is logged next starts a new event, so the order
    // holds.
    m_events.append({Event::Kind::Message, message});
}

void PageLog::replay(JobHost &host)
{
    for (const Event &event : std::as_const(m_events)) {
        switch (event.kind) {
        case Event::Kind::Log:
            host.appendLog(event.prompt.text);
            break;
        case Event::Kind::Message:
            host.tell(event.prompt);
            break;
        case Event::Kind::Result:
            host.setResultText(event.prompt.text);
            break;
        }
    }
    m_events.clear();
}

} // namespace sorvane
