#pragma once

#include "AnalysisRun.h"
#include "RewriteImgTags.h"

#include "core/FileSystem.h"
#include "core/FileWriter.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace sorvane {

class ImageSizes;
struct PageText;

// What the run needs to place one page after the work on it.
struct PageOutcome {
    enum class State {
        Failed,       // read, decoded or checked without success; the log says why
        Unchanged,    // nothing to change in the replacing mode: the page is left alone
        NotEncodable, // the new page cannot be written in the page's encoding
        Ready,        // written beside its target, to be placed
        DryRun,       // handed to the dry run's sink instead
    };
    State state = State::Failed;
    // A page that is ready is written beside its target already, and in the replacing mode the
    // page as read beside its copy's place, unflushed: the run places them or removes them.
    QString pageTemporary;
    Status pageWrite;
    QString copyTemporary;
    Status copyWrite;
    // In the replacing mode, what the record of originals keeps: the original's size and hash,
    // and the hash of the rewrite put over it.
    qint64 originalSize = 0;
    QByteArray originalHash;
    QByteArray rewriteHash;
    // What the run stores in the options (the work only reads them): the AltAttr the page's
    // last file-name ALT makes, and the end of query mode when the user chose Cancel.
    std::optional<QString> fileNameAlt;
    bool queryModeEnded = false;
};

// The settings of a run that the work on each of its pages reads.
struct PageJob {
    QString folder;
    QString outputFolder;
    QString alignAttr;
    bool replacing = false;
    bool showResult = false; // a run of one page shows it in the result box
    const DryRunSink *dryRun = nullptr; // a run that writes nothing hands its pages here
};

// Reads one page, rewrites its tags and encodes the new page. Its log lines, messages and the
// result text go to `log`: the host itself, or a PageLog for a page done on another thread. The
// options are only read. Holds at most about three times the page's size; a large UTF-8 page,
// worked on as its bytes, about its size.
class PageWork
{
public:
    // The rewriters of a run's threads share `sizes`, which is safe to use from several threads.
    // Query mode's questions go to `questions`; a run that may ask does its pages on one thread
    // and passes the host's, the others none.
    PageWork(const OptionSet &options, JobLog &log, PageJob job, ImageSizes *sizes, Prompter *questions = nullptr);

    // `known` is what the caller found at the page's path just before, so that it is not looked
    // at twice; looked at here when not given.
    PageOutcome operator()(const QString &name, std::optional<FileKind> known = std::nullopt);

    using FileIdentity = sorvane::FileIdentity;

private:
    std::optional<QByteArray> readPage(const QString &name, const QString &pagePath, FileKind kind, FileIdentity &identity);
    PageOutcome wholeText(const QString &name, const QByteArray &bytes, const PageText &page);
    PageOutcome finish(const QString &name, const PageText &page, const std::optional<QByteArray> &data,
                       const QByteArray &original, bool unchanged);
    void writeTemporaries(const QString &name, const QByteArray &data, const QByteArray &original, PageOutcome &outcome);

    JobLog &m_log;
    PageJob m_job;
    RewriteImgTags m_rewrite;
};

} // namespace sorvane
