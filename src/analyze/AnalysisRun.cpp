#include "AnalysisRun.h"

namespace sorvane {

AnalysisRun::AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir,
                         const QString &replaceInPlace)
    : m_options(options)
    , m_host(host)
    , m_analysisOutDir(analysisOutDir)
    , m_replaceInPlace(replaceInPlace)
{
}

bool AnalysisRun::run()
{
    return false; // not built yet
}

} // namespace sorvane
