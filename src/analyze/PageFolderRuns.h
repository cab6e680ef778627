#pragma once

#include "AnalysisRun.h"
#include "PageTree.h"

#include <QList>
#include <QString>

namespace sorvane {

struct PageFolderOutcome {
    // Finished when every folder's run went to its end; Cancelled when the host asked the runs
    // to stop (nothing was placed after that).
    JobResult result;
    AnalysisTally tally;
};

// The analysis of several page folders: one run each, in order, as if that folder's pages were
// selected there, so that each run's pages, log lines and files are what that selection gives.
// The runs share one log (cleared once; a line naming the folder stands before each run when
// there is more than one), one progress over all the pages, and the image sizes. The result box
// shows a page only when there is one page in all. The host's own selection is not read. A run
// that a message ends early does not stop the next one. With no folder at all, the message of a
// run without pages. A host that asks the runs to stop ends them at the next page: what was
// staged and not placed is removed, and the log says how many pages were done. With a dry-run
// sink the runs write nothing and hand it their pages.
// `jobs`: the threads of each run, 0 for every core. Every folder the command writes is locked
// before the first run starts and stays locked to the end; one that another run holds is waited
// for, or, without `waitForLocks`, ends the command before anything is written.
PageFolderOutcome analysePageFolders(OptionSet &options, JobHost &host, const QList<PageFolder> &folders,
                                     QString &analysisOutDir, const QString &replaceInPlace,
                                     const DryRunSink &dryRun = {}, int jobs = 0, bool waitForLocks = true);

} // namespace sorvane
