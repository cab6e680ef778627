#pragma once

#include "core/JobHost.h"
#include "core/OptionSet.h"

namespace sorvane {

// The HTML output command over the selection of a job host.
class OutputRun
{
public:
    OutputRun(OptionSet &options, JobHost &host);

    // True when the run went to its end; false when a message ended it early.
    bool run();

private:
    OptionSet &m_options;
    JobHost &m_host;
};

} // namespace sorvane
