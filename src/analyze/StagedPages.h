#pragma once

#include "KeptOriginals.h"
#include "core/FileWriter.h"
#include "core/FolderLock.h"

#include <QList>
#include <QSet>
#include <QMap>
#include <QStringList>
#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace sorvane {

class JobHost;
struct AnalysisTally;

// Copies of originals and new pages, written beside their targets as the pages are placed and
// moved into place together: the copies first, then their record, on disk before any page is
// replaced. The runs of one command share one, so that the flushes to disk are paid for a few
// times per command, not once per folder of pages. It also holds the locks of the folders the
// command writes, from the first run's start to the last commit.
class StagedPages
{
public:
    StagedPages();
    StagedPages(const StagedPages &) = delete;
    StagedPages &operator=(const StagedPages &) = delete;
    ~StagedPages();

    // Locks each folder of pages and each output folder (pairs of them) for as long as this lives,
    // all in one order so that two commands never wait for each other; a folder held already is
    // not locked again. A folder another run holds is waited for, with a line in the log, until
    // it is free or the host asks to stop; or, without `wait`, refused at once. Once a folder is
    // held, the temporaries a killed run left in it are removed. Failed when the run must not go
    // on, with what a message or the log has said already (the run need not say it again).
    Status claimFolders(JobHost &host, const QList<std::pair<QString, QString>> &pageAndOutputFolders, bool wait);
    // The record of the originals kept in an output folder claimed before, loaded once; failed,
    // with the message shown already, when it cannot be read.
    Result<KeptOriginals *> originalsOf(JobHost &host, const QString &outputFolder);

    // Writes every record of originals that changed, together, on disk when it returns; the
    // folders whose record could not be written, with why.
    QMap<QString, FileError> saveRecords();

    // Takes the copy of a page's original; its index is what the page's replacement waits for.
    // Once placed, it is recorded as `name` in the output folder's record.
    qsizetype addCopy(const QString &temporary, const QString &target, bool keepExisting, const QString &outputFolder,
                      const QString &name, const KeptOriginal &original);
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
    // logged and counted with its file, as a failed write is; each page placed counts as written,
    // and the first of them is kept in the tally.
    void commit(JobHost &host, AnalysisTally &tally);

private:
    struct CopyRecord {
        QString outputFolder;
        QString name;
        KeptOriginal original;
    };
    std::optional<QString> keyOf(const QString &folder) const;
    Status takeLock(JobHost &host, const QString &folder, FolderLock::Kind kind, bool wait);

    std::unique_ptr<StagedWrites> m_copies;
    QList<CopyRecord> m_copyRecords;
    // By canonical path and kind: the locks held, and the records of the output folders.
    std::map<std::pair<QString, int>, FolderLock> m_locks;
    std::map<QString, KeptOriginals> m_originals;
    std::unique_ptr<StagedWrites> m_pages;
    // For each staged page, its copy's index among the staged copies, or -1.
    QList<qsizetype> m_copyOfPage;
    QStringList m_pageTargets;
    QSet<QString> m_claimed;
};

// A page that could not be written: a message, the log line, and one more failure.
void reportPageWriteFailure(JobHost &host, AnalysisTally &tally, const QString &detail);

} // namespace sorvane
