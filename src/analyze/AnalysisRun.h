#pragma once

#include "core/JobHost.h"
#include "core/OptionSet.h"

#include <QList>

#include <optional>

namespace sorvane {

class RewriteImgTags;
struct PageText;
struct TagSplice;

// The HTML analysis command over the selection of a job host. The output folder name and the
// replacing mode are program-wide strings owned by the caller.
class AnalysisRun
{
public:
    AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir, const QString &replaceInPlace);

    // True when the run went to its end; false when a message ended it early.
    bool run();

private:
    QStringList pageList();
    std::optional<QString> prepareOutputFolder();
    void analysePage(RewriteImgTags &rewrite, const QString &name, const QString &outputFolder,
                     const QString &alignAttr, bool onlyPage);
    void placePage(const QString &pagePath, const QString &targetPath, const QByteArray &original,
                   const PageText &page, const QString &rewritten);
    void message(const QString &text, Icon icon);

    OptionSet &m_options;
    JobHost &m_host;
    QString &m_analysisOutDir;
    const QString &m_replaceInPlace;
};

// Whether the rewritten page, written in the page's encoding, keeps every byte outside the
// replaced tags as the page had it.
bool keepsBytesOutsideTags(const PageText &page, const QString &rewritten, const QList<TagSplice> &splices);

} // namespace sorvane
