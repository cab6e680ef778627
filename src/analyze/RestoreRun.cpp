/*
 * Works in two passes: the first walks the folders, checks each recorded page against its kept
 * copy and stages the original bytes, and the second commits the staged pages together, then drops
 * records, then deletes copies. StagedPages holds the folder claims and hands out the records,
 * while StagedWrites holds the pages waiting to be put in place. A page that fails a check is
 * logged, counted as refused and passed over, so the others still go ahead. A dry run makes the
 * same checks but claims no folder and leaves before the commit.
 */
#include "RestoreRun.h"

#include "AnalysisMessages.h"
#include "KeptOriginals.h"
#include "StagedPages.h"
#include "core/FileErrors.h"
#include "core/FileWriter.h"
#include "core/JobHost.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"

#include <QFile>
#include <QFileInfo>


namespace sorvane {

namespace {

// Carries a page from the first pass to the clean-up. `kept` is borrowed from the run's
// StagedPages, which has to outlive every entry.
struct Placed {
    KeptOriginals *kept;
    QString name;
    QString page;
    QString copy;
    bool restored; // else tidied: the page was its original already
};

} // namespace

RestoreRun::RestoreRun(JobHost &host, const QString &analysisOutDir)
    : m_host(host)
    , m_analysisOutDir(analysisOutDir.isEmpty() ? ProgramWords::AnalysisOutDir : analysisOutDir)
{
}

JobResult RestoreRun::run(const QList<PageFolder> &folders)
{
    // Counts start anew with each call, so a run that ends at the claim below leaves a tally of
    // zeros.
    m_tally = {};
    StagedPages locks;
    QList<std::pair<QString, QString>> claimed;
    for (const PageFolder &folder : folders)
        claimed.append({folder.folder, JoinPath(m_analysisOutDir, folder.folder)});
    if (!m_dryRun && locks.claimFolders(m_host, claimed, m_wait).failed())
        return {m_host.cancelRequested() ? JobResult::End::Cancelled : JobResult::End::Stopped, 0};

    StagedWrites pages;
    QList<Placed> placed; // in the order of the staged pages, then the tidied ones
    QList<Placed> tidied;
    for (const PageFolder &folder : folders) {
        const QString output = JoinPath(m_analysisOutDir, folder.folder);
        if (fileKindAt(output + u'/' + QLatin1String(KeptOriginals::FileName)) == FileKind::Missing) {
            m_host.appendLog(AnalysisMessages::nothingRecordedIn(output));
            // Pages named one by one are each counted as refused; a folder found whole has no
            // names to count without its record, so it adds nothing.
            if (!folder.found)
                m_tally.refused += int(folder.pages.size());
            continue;
        }
        const Result<KeptOriginals *> record = locks.originalsOf(m_host, output);
        if (record.failed()) {
            m_tally.refused += int(folder.pages.size());
            continue;
        }
        KeptOriginals *kept = *record;
        const QStringList names = folder.found ? kept->names() : folder.pages;
        for (const QString &name : names) {
            const QString pagePath = JoinPath(name, folder.folder);
            const QString copyPath = JoinPath(name, output);
            const KeptOriginal *original = kept->find(name);
            if (!original) {
                m_host.appendLog(AnalysisMessages::nothingRecordedFor(pagePath));
                ++m_tally.refused;
                continue;
            }
            // The copy must match the record in both size and hash before the page is even looked
            // at, so a damaged or missing copy never replaces a page.
            const auto copy = fileHash(copyPath);
            if (!copy || copy->first != original->size || copy->second != original->hash) {
                m_host.appendLog(AnalysisMessages::copyNotAsRecorded(copyPath));
                ++m_tally.refused;
                continue;
            }
            const auto now = fileHash(pagePath);
            // Comes before the question below, since a page equal to its original has nothing to
            // lose and needs only its copy and record cleared.
            if (now && now->first == original->size && now->second == original->hash) {
                m_host.appendLog(AnalysisMessages::alreadyOriginal(pagePath, m_dryRun));
                ++m_tally.tidied;
                tidied.append({kept, name, pagePath, copyPath, false});
                continue;
            }
            // Anything but a rewrite the program made holds someone's work, which putting the
            // original back would lose.
            if (!now || !original->rewrites.contains(now->second)) {
                // A page that could not be hashed is asked about too. A dry run doesn't ask: it
                // takes the answer as No and counts the page as refused.
                const bool asked = !m_dryRun
                                && m_host.prompter().ask({AnalysisMessages::pageChangedQuestion(pagePath), {},
                                                          Buttons::YesNo, Icon::Exclamation, Answer::No})
                                       == Answer::Yes;
                if (!asked) {
                    m_host.appendLog(AnalysisMessages::pageChangedKept(pagePath));
                    ++m_tally.refused;
                    continue;
                }
            }
            if (m_dryRun) {
                m_host.appendLog(AnalysisMessages::wouldRestore(pagePath, copyPath));
                ++m_tally.restored;
                continue;
            }
            const std::optional<QByteArray> read = readFileBytes(copyPath);
            if (!read) {
                m_host.appendLog(AnalysisMessages::writeFailed(lastFileError(copyPath).text()));
                ++m_tally.refused;
                continue;
            }
            // The copy kept the page's permissions and times; the page gets them back.
            const QByteArray &bytes = *read;
            if (const Status staged = pages.stage({pagePath, bytes, stampOf(copyPath), false}); staged.failed()) {
                m_host.appendLog(AnalysisMessages::writeFailed(staged.error()));
                ++m_tally.refused;
                continue;
            }
            // Appended only once staging succeeded, so that positions here match the indexes the
            // commit reports.
            placed.append({kept, name, pagePath, copyPath, true});
        }
    }
    if (m_dryRun)
        return {};

    // With three pages staged and a failure at index 1, this becomes false, true, false: pages 0
    // and 2 go on to the clean-up, and page 1 keeps its record and copy.
    QList<bool> failed(placed.size(), false);
    for (const StagedWrites::Failure &failure : pages.commit()) {
        m_host.appendLog(AnalysisMessages::writeFailed(failure.error.text()));
        failed[failure.index] = true;
        ++m_tally.refused;
    }
    QList<Placed> done;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!failed.at(i)) {
            m_host.appendLog(AnalysisMessages::restored(placed.at(i).page));
            done.append(placed.at(i));
        }
    }
    done += tidied;
    // The record goes first: a copy removed while still recorded would leave a record of nothing.
    for (const Placed &one : std::as_const(done))
        one.kept->remove(one.name);
    const QMap<QString, FileError> unsaved = locks.saveRecords();
    for (const Placed &one : std::as_const(done)) {
        // Still recorded, the copy stays: the next restore finds the page its original and tidies.
        const QString folder = canonicalPath(QFileInfo(one.copy).path());
        // Failures are looked up by the canonical path of the output folder, so the copy's folder
        // is brought to that form first.
        if (unsaved.contains(folder)) {
            m_host.appendLog(AnalysisMessages::writeFailed(unsaved.value(folder).text()));
            continue;
        }
        removeFile(one.copy);
    }
    // Two pages restored and one tidied make `done` three long, and 3 - 1 gives 2. A page whose
    // record could not be saved still counts, as its original is back in place.
    m_tally.restored = int(done.size() - tidied.size());
    return {};
}

} // namespace sorvane
