#pragma once

#include "PageTree.h"

#include "core/JobHost.h"

#include <QList>
#include <QString>

namespace sorvane {

struct RestoreTally {
    int restored = 0; // the original put back over its rewrite
    int tidied = 0;   // the page was its original already: only its copy and record went
    int refused = 0;  // left as it was, the log says why
};

// Puts the originals that replacing runs kept back over the pages they came from, and removes
// the copies put back and their records. Only a page that is still one of the program's rewrites
// of it is written over without a question; one changed since is asked about (its default: no).
// The folders are locked as an analysis locks them; the pages are written staged, with one flush
// to disk for all of them, and the records are on disk before any copy is removed.
class RestoreRun
{
public:
    RestoreRun(JobHost &host, const QString &analysisOutDir);

    // A run that writes nothing: the log says what it would do.
    void setDryRun(bool dryRun) { m_dryRun = dryRun; }
    void setWaitForLocks(bool wait) { m_wait = wait; }

    // Each folder's named pages; a folder found whole (`found`) stands for every page recorded in
    // its output folder. Stopped when a message ended the run before it wrote anything,
    // Cancelled when the host stopped it while it waited for a folder another run holds.
    JobResult run(const QList<PageFolder> &folders);

    const RestoreTally &tally() const { return m_tally; }

private:
    JobHost &m_host;
    QString m_analysisOutDir;
    bool m_dryRun = false;
    bool m_wait = true;
    RestoreTally m_tally;
};

} // namespace sorvane
