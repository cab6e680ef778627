#pragma once

#include "core/JobHost.h"
#include "core/OptionSet.h"

#include <QStringList>

#include <functional>

namespace sorvane {

struct SizeFinding;

// The check in the window: the pages selected in the job host (or, with ChkSubFolders and none
// selected, every page below its folder), one log line for each finding with the page and its
// line, and a count at the end. Writes nothing.
class CheckRun
{
public:
    CheckRun(const OptionSet &options, JobHost &host, const QString &analysisOutDir);

    // The findings logged; Stopped when there was no page to check, Cancelled when the host
    // asked the check to stop.
    JobResult run();

    // Each finding as it is logged too (the window lists them); its page as the log names it.
    void setFindingSink(std::function<void(const SizeFinding &)> sink) { m_sink = std::move(sink); }

private:
    QStringList pageList();

    const OptionSet &m_options;
    JobHost &m_host;
    QString m_analysisOutDir;
    std::function<void(const SizeFinding &)> m_sink;
};

} // namespace sorvane
