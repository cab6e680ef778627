/*
 * Checks a list of pages and reports what it finds through the job host, without changing the
 * pages. The list comes from the host's selection or, failing that, from a folder search; its
 * order ties each result back to its page. SizeCheck does the work and hands results to callbacks,
 * which log them, count them by kind and advance the progress. The number of pages counted at the
 * end tells a full check from a cancelled one.
 */
#include "CheckRun.h"

#include "AnalysisMessages.h"
#include "PageName.h"
#include "PageTree.h"
#include "SizeCheck.h"
#include "core/Paths.h"
#include "core/ProgramWords.h"

#include <QDir>

#include <array>

namespace sorvane {

// The folder name is settled and copied here, so a later change to the caller's string does not
// reach this check.
CheckRun::CheckRun(const OptionSet &options, JobHost &host, const QString &analysisOutDir)
    : m_options(options)
    , m_host(host)
    , m_analysisOutDir(ProgramWords::analysisOutDirOr(analysisOutDir))
{
}

QStringList CheckRun::pageList()
{
    QStringList pages;
    for (int i = 0; i < m_host.entryCount(); ++i) {
        if (!m_host.isSelected(i))
            continue;
        const QString name = m_host.entryName(i);
        if (isPageName(name, PageNameSource::Selected))
            pages.append(name);
        else
            m_host.appendLog(AnalysisMessages::unknownHtml(name));
    }
    // Selected entries that are not pages leave the list empty, so the search below still runs
    // after they are logged.
    if (!pages.isEmpty() || !m_options.isChecked(Option::ChkSubFolders))
        return pages;
    const QDir shown(m_host.folder());
    for (const PageFolder &folder : collectPages({m_host.folder()}, m_analysisOutDir)) {
        // Names are made relative because run() joins each to the host's folder again: a.html
        // found in sub becomes sub/a.html.
        for (const QString &page : folder.pages)
            pages.append(shown.relativeFilePath(JoinPath(page, folder.folder)));
    }
    return pages;
}

JobResult CheckRun::run()
{
    m_host.clearLog();
    const QStringList pages = pageList();
    if (pages.isEmpty()) {
        m_host.prompter().ask({AnalysisMessages::noPages(), {}, Buttons::Ok, Icon::None, Answer::Ok});
        return {JobResult::End::Stopped, 0};
    }
    m_host.setProgressMaximum(int(pages.size()));
    m_host.setProgressValue(0);
    m_host.setProgressCaption(AnalysisMessages::processing());
    SizeCheck check(m_options);
    check.setShownFolder(m_host.folder());
    // Indexed by kind, so Skipped must stay the highest one: a kind above it would be counted past
    // the end.
    std::array<int, size_t(SizeFinding::Kind::Skipped) + 1> counts{};
    int found = 0;
    QStringList paths;
    for (const QString &page : pages)
        paths.append(JoinPath(page, m_host.folder()));
    qsizetype done = 0;
    // Nothing is asked during a check, so the pages go to every core; the log and the progress
    // move on this thread, page by page.
    check.checkPages(paths, 0, [&](QList<SizeFinding> findings) {
        for (SizeFinding &finding : findings) {
            // The last callback raises done only after a page's findings, so here it is still that
            // page's index: 2 for the third page.
            finding.page = pages.at(done);
            m_host.appendLog(findingLine(finding) + u"\r\n");
            if (m_sink)
                m_sink(finding);
            ++counts[size_t(finding.kind)];
            ++found;
        }
    }, [this] { m_host.waitingForWork(); }, [this] { return m_host.cancelRequested(); }, [&] {
        ++done;
        m_host.setProgressValue(m_host.progressValue() + 1);
    });
    // A cancel that comes after the last page was counted changes nothing: 5 of 5 is Finished, 3
    // of 5 is Cancelled with the findings so far.
    if (done < pages.size()) {
        m_host.appendLog(AnalysisMessages::cancelled(int(done), int(pages.size())));
        m_host.setProgressCaption(AnalysisMessages::stopped());
        return {JobResult::End::Cancelled, found};
    }
    QList<std::pair<QString, int>> perKind;
    for (size_t kind = 0; kind < counts.size(); ++kind)
        perKind.append({kindName(SizeFinding::Kind(kind)), counts[kind]});
    m_host.appendLog(AnalysisMessages::checkCount(found)
                     + AnalysisMessages::checkSummary(int(pages.size()), check.tagsChecked(), perKind) + u"\r\n");
    m_host.setProgressCaption(AnalysisMessages::finished());
    return {JobResult::End::Finished, found};
}

} // namespace sorvane
