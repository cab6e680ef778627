#pragma once

#include "core/FileWriter.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace sorvane {

class JobHost;
struct AnalysisTally;

// Copies of originals and new pages, written beside their targets as the pages are placed and
// moved into place together: the copies first, on disk before any page is replaced. The runs of
// one command share one, so that the flushes to disk are paid for a few times per command, not
// once per folder of pages.
class StagedPages
{
public:
    StagedPages();
    StagedPages(const StagedPages &) = delete;
    StagedPages &operator=(const StagedPages &) = delete;
    ~StagedPages();

    // Takes the copy of a page's original; its index is what the page's replacement waits for.
    qsizetype addCopy(const QString &temporary, const QString &target, bool keepExisting);
    // Takes a new page; with a copy index, it is placed only when that copy is.
    void addPage(const QString &temporary, const QString &target, qsizetype copyIndex);

    // Takes a file the command is to write (a page's output, or its copy in the replacing
    // mode), by its folder's real path and its name; false when the command has taken it
    // already, for another page whose output would land on the same file.
    bool claimTarget(const QString &canonicalFolder, const QString &name);

    bool isEmpty() const;
    // Enough that a run pays for a few flushes, few enough that a run killed midway leaves few
    // temporaries behind.
    bool isFull() const;

    // Places everything staged: every copy, then every page whose copy was placed. What fails is
    // logged and counted with its file, as a failed write is; each page placed counts as written.
    void commit(JobHost &host, AnalysisTally &tally);

private:
    std::unique_ptr<StagedWrites> m_copies;
    std::unique_ptr<StagedWrites> m_pages;
    // For each staged page, its copy's index among the staged copies, or -1.
    QList<qsizetype> m_copyOfPage;
    QSet<QString> m_claimed;
};

// A page that could not be written: a message, the log line, and one more failure.
void reportPageWriteFailure(JobHost &host, AnalysisTally &tally, const QString &detail);

} // namespace sorvane
