#include "StagedPages.h"

#include "AnalysisMessages.h"
#include "PageEdits.h"
#include "core/FileErrors.h"
#include "core/FolderLock.h"
#include "core/JobHost.h"
#include "core/Paths.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace sorvane {

namespace {

// A commit stops the workers for two flushes: a site of ten thousand pages, replaced with its
// copies, is placed in one; past that the temporaries waiting for their names stay bounded.
constexpr qsizetype MaxStagedFiles = 32768;

// Shows a message that stops the run; the failure carries it.
Unexpected stopWith(JobHost &host, const QString &message)
{
    host.prompter().ask({message, {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
    return Unexpected(message);
}

} // namespace

StagedPages::StagedPages()
    : m_copies(std::make_unique<StagedWrites>())
    , m_pages(std::make_unique<StagedWrites>())
{
}

StagedPages::~StagedPages() = default;

std::optional<QString> StagedPages::keyOf(const QString &folder) const
{
    const QString canonical = canonicalPath(folder);
    if (canonical.isEmpty())
        return std::nullopt;
    return canonical;
}

Status StagedPages::takeLock(JobHost &host, const QString &folder, FolderLock::Kind kind, bool wait)
{
    const std::optional<QString> key = keyOf(folder);
    if (!key)
        return {}; // a folder that is not there is written by no one; the run says so itself
    if (m_locks.count({*key, int(kind)}))
        return {};
    bool waiting = false;
    for (;;) {
        FolderLock lock = FolderLock::tryTake(*key, kind);
        if (lock.state() == FolderLock::State::Held) {
            m_locks.emplace(std::pair{*key, int(kind)}, std::move(lock));
            if (const int removed = removeLeftTemporaries(*key))
                host.appendLog(AnalysisMessages::leftTemporariesRemoved(removed, folder));
            return {};
        }
        if (lock.state() == FolderLock::State::Failed) {
            // A filesystem without locks still gets its pages written, as it always did.
            const int error = lock.status().fileError()->code;
            if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS)
                return {};
            // Worded with the folder as the run names it, not the lock's own path for it.
            return stopWith(host, AnalysisMessages::lockFailed(FileError{folder, error}.text()));
        }
        if (!wait)
            return stopWith(host, AnalysisMessages::lockBusy(folder));
        if (!waiting) {
            host.appendLog(AnalysisMessages::waitingForLock(folder));
            waiting = true;
        }
        for (int i = 0; i < 5; ++i) {
            if (host.cancelRequested()) {
                host.appendLog(AnalysisMessages::lockWaitCancelled());
                return Unexpected(AnalysisMessages::lockWaitCancelled());
            }
            host.waitingForWork();
            QThread::msleep(20);
        }
    }
}

Status StagedPages::claimFolders(JobHost &host, const QList<std::pair<QString, QString>> &pageAndOutputFolders, bool wait)
{
    struct Wanted {
        QString key;
        QString folder;
        FolderLock::Kind kind;
    };
    QList<Wanted> wanted;
    for (const auto &[pages, output] : pageAndOutputFolders) {
        if (fileKindAt(output) == FileKind::Missing)
            makeFolders(output);
        // An output folder that is the folder of pages or lies above it is refused by its run
        // before anything is written; it gets no lock file.
        const std::optional<QString> pagesKey = keyOf(pages);
        const std::optional<QString> outputKey = keyOf(output);
        if (pagesKey)
            wanted.append({*pagesKey, pages, FolderLock::Kind::Folder});
        if (outputKey && pagesKey && *outputKey != *pagesKey && !pagesKey->startsWith(*outputKey + u'/')
            && *outputKey != u"/")
            wanted.append({*outputKey, output, FolderLock::Kind::LockFile});
    }
    std::sort(wanted.begin(), wanted.end(), [](const Wanted &a, const Wanted &b) {
        return std::pair{a.key, int(a.kind)} < std::pair{b.key, int(b.kind)};
    });
    for (const Wanted &one : std::as_const(wanted)) {
        if (const Status taken = takeLock(host, one.folder, one.kind, wait); taken.failed())
            return taken;
    }
    return {};
}

Result<KeptOriginals *> StagedPages::originalsOf(JobHost &host, const QString &outputFolder)
{
    const QString key = keyOf(outputFolder).value_or(outputFolder);
    if (const auto it = m_originals.find(key); it != m_originals.end())
        return &it->second;
    Result<KeptOriginals> loaded = KeptOriginals::load(key);
    if (loaded.failed())
        return stopWith(host, AnalysisMessages::recordUnreadable(loaded.error()));
    return &m_originals.emplace(key, std::move(loaded.value())).first->second;
}

QMap<QString, FileError> StagedPages::saveRecords()
{
    StagedWrites records;
    QList<QString> recordedFolders;
    QMap<QString, FileError> unrecorded;
    for (auto &[folder, originals] : m_originals) {
        if (!originals.isDirty())
            continue;
        if (const Status staged =
                records.stage({folder + u'/' + QLatin1String(KeptOriginals::FileName), originals.serialized(), {}, false});
            staged.failed())
            unrecorded.insert(folder, *staged.fileError());
        else
            recordedFolders.append(folder);
    }
    for (const StagedWrites::Failure &failure : records.commit())
        unrecorded.insert(recordedFolders.at(failure.index), failure.error);
    for (const QString &folder : std::as_const(recordedFolders)) {
        if (!unrecorded.contains(folder))
            m_originals[folder].markWritten();
    }
    return unrecorded;
}

qsizetype StagedPages::addCopy(const QString &temporary, const QString &target, bool keepExisting,
                               const QString &outputFolder, const QString &name, const KeptOriginal &original)
{
    m_copies->adopt(temporary, target, keepExisting);
    m_copyRecords.append({keyOf(outputFolder).value_or(outputFolder), name, original});
    return m_copies->size() - 1;
}

void StagedPages::addPage(const QString &temporary, const QString &target, qsizetype copyIndex)
{
    m_pages->adopt(temporary, target, false);
    m_copyOfPage.append(copyIndex);
    m_pageTargets.append(target);
}

bool StagedPages::claimTarget(const QString &canonicalFolder, const QString &name)
{
    const QString key = canonicalFolder + u'/' + name;
    if (m_claimed.contains(key))
        return false;
    m_claimed.insert(key);
    return true;
}

bool StagedPages::isEmpty() const
{
    return m_copies->size() == 0 && m_pages->size() == 0;
}

bool StagedPages::isFull() const
{
    return m_pages->size() + m_copies->size() >= MaxStagedFiles;
}

// Copies first, all of them on disk before any page is replaced; then the pages. Each step costs
// a flush to disk for all the files in it, not one a file.
void StagedPages::commit(JobHost &host, AnalysisTally &tally)
{
    const std::unique_ptr<StagedWrites> copies = std::exchange(m_copies, std::make_unique<StagedWrites>());
    const std::unique_ptr<StagedWrites> pages = std::exchange(m_pages, std::make_unique<StagedWrites>());
    const QList<qsizetype> copyOfPage = std::exchange(m_copyOfPage, {});
    const QList<CopyRecord> copyRecords = std::exchange(m_copyRecords, {});
    const QStringList pageTargets = std::exchange(m_pageTargets, {});

    QList<bool> copyFailed(copies->size(), false);
    for (const StagedWrites::Failure &failure : copies->commit()) {
        host.appendLog(AnalysisMessages::copyFailed(failure.error.text()));
        ++tally.failed;
        copyFailed[failure.index] = true;
    }
    // The copies placed are recorded, and the records on disk, before any page is replaced: a
    // page replaced always has its original recorded. A run killed between the two leaves copies
    // unrecorded beside pages that are still their originals, which the next run takes as copies.
    for (qsizetype i = 0; i < copyRecords.size(); ++i) {
        if (!copyFailed.at(i))
            m_originals[copyRecords.at(i).outputFolder].record(copyRecords.at(i).name, copyRecords.at(i).original);
    }
    const QMap<QString, FileError> unrecorded = saveRecords();
    // Without its record, a copy would not be known for what it is: its page stays the original.
    for (qsizetype i = 0; i < copyRecords.size(); ++i) {
        if (!copyFailed.at(i) && unrecorded.contains(copyRecords.at(i).outputFolder)) {
            const FileError &error = unrecorded[copyRecords.at(i).outputFolder];
            host.appendLog(AnalysisMessages::recordNotWritten(copyRecords.at(i).name + u": " + error.text()));
            copyFailed[i] = true;
            ++tally.failed;
        }
    }
    qsizetype dropped = 0;
    QList<bool> placed(copyOfPage.size(), true);
    for (qsizetype i = 0; i < copyOfPage.size(); ++i) {
        if (copyOfPage.at(i) >= 0 && copyFailed.at(copyOfPage.at(i))) {
            pages->discard(i);
            placed[i] = false;
            ++dropped;
        }
    }
    const qsizetype staged = pages->size() - dropped;
    const QList<StagedWrites::Failure> failures = pages->commit();
    for (const StagedWrites::Failure &failure : failures) {
        reportPageWriteFailure(host, tally, failure.error.text());
        placed[failure.index] = false;
    }
    tally.written += int(staged - failures.size());
    for (qsizetype i = 0; i < placed.size() && tally.firstWritten.isEmpty(); ++i) {
        if (placed.at(i))
            tally.firstWritten = pageTargets.at(i);
    }
}

void reportPageWriteFailure(JobHost &host, AnalysisTally &tally, const QString &detail)
{
    host.prompter().ask({TextFileMessages::writeFailed(detail), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
    host.appendLog(AnalysisMessages::writeFailed(detail));
    ++tally.failed;
}

} // namespace sorvane
