#include "StagedPages.h"

#include "AnalysisMessages.h"
#include "PageEdits.h"
#include "core/FileErrors.h"
#include "core/JobHost.h"
#include "core/TextFile.h"

#include <utility>

namespace sorvane {

namespace {

constexpr qsizetype MaxStagedFiles = 8192;

} // namespace

StagedPages::StagedPages()
    : m_copies(std::make_unique<StagedWrites>())
    , m_pages(std::make_unique<StagedWrites>())
{
}

StagedPages::~StagedPages() = default;

qsizetype StagedPages::addCopy(const QString &temporary, const QString &target, bool keepExisting)
{
    m_copies->adopt(temporary, target, keepExisting);
    return m_copies->size() - 1;
}

void StagedPages::addPage(const QString &temporary, const QString &target, qsizetype copyIndex)
{
    m_pages->adopt(temporary, target, false);
    m_copyOfPage.append(copyIndex);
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

    QList<bool> copyFailed(copies->size(), false);
    for (const StagedWrites::Failure &failure : copies->commit()) {
        host.appendLog(AnalysisMessages::copyFailed(failure.error.text()));
        ++tally.failed;
        copyFailed[failure.index] = true;
    }
    qsizetype dropped = 0;
    for (qsizetype i = 0; i < copyOfPage.size(); ++i) {
        if (copyOfPage.at(i) >= 0 && copyFailed.at(copyOfPage.at(i))) {
            pages->discard(i);
            ++dropped;
        }
    }
    const qsizetype staged = pages->size() - dropped;
    const QList<StagedWrites::Failure> failures = pages->commit();
    for (const StagedWrites::Failure &failure : failures)
        reportPageWriteFailure(host, tally, failure.error.text());
    tally.written += int(staged - failures.size());
}

void reportPageWriteFailure(JobHost &host, AnalysisTally &tally, const QString &detail)
{
    host.prompter().ask({TextFileMessages::writeFailed(detail), {}, Buttons::Ok, Icon::Exclamation, Answer::Ok});
    host.appendLog(AnalysisMessages::writeFailed(detail));
    ++tally.failed;
}

} // namespace sorvane
