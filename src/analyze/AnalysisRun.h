#pragma once

#include "core/JobHost.h"
#include "core/OptionSet.h"

namespace sorvane {

// The HTML analysis command over the selection of a job host. The output folder name and the
// replacing mode are program-wide strings owned by the caller.
class AnalysisRun
{
public:
    AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir, const QString &replaceInPlace);

    // True when the run went to its end; false when a message ended it early.
    bool run();

private:
    OptionSet &m_options;
    JobHost &m_host;
    QString &m_analysisOutDir;
    const QString &m_replaceInPlace;
};

} // namespace sorvane
