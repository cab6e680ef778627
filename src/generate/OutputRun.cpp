#include "OutputRun.h"

namespace sorvane {

OutputRun::OutputRun(OptionSet &options, JobHost &host)
    : m_options(options)
    , m_host(host)
{
}

bool OutputRun::run()
{
    return false; // not built yet
}

} // namespace sorvane
