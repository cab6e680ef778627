#include "AnalysisRun.h"

#include "AnalysisMessages.h"
#include "RewriteImgTags.h"
#include "PageEncoding.h"
#include "core/FileErrors.h"
#include "core/FileWriter.h"
#include "core/ImageProbe.h"
#include "core/ProgramWords.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {

namespace {

// Pages wait to be written together, but no more of them, nor of their bytes, than this.
constexpr qsizetype MaxPendingPages = 256;
constexpr qsizetype MaxPendingBytes = 64 * 1024 * 1024;

// An encoder does its work, and moves its state on, only when its result is converted.
QByteArray encodeNow(QStringEncoder &encoder, QStringView text)
{
    return encoder.encode(text);
}

// A copy of an original keeps the page's time, so it is older than the page it was replaced by.
bool isNotOlder(const timespec &a, const timespec &b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// Whether the folder is the other one or lies above it.
bool isAtOrAbove(const QString &folder, const QString &other)
{
    return other == folder || folder == u"/" || other.startsWith(folder + u'/');
}

// Reads a whole regular file; a FIFO or a device opened by mistake must not hold the run.
std::optional<QByteArray> readRegularFile(const QString &path, FileError &failure)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = lastFileError(path);
        return std::nullopt;
    }
    struct stat st;
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (error) {
        failure = {path, error};
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        failure = {path, EIO};
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failure = {path, EIO};
        return std::nullopt;
    }
    return bytes;
}

} // namespace

AnalysisRun::AnalysisRun(OptionSet &options, JobHost &host, QString &analysisOutDir,
                         const QString &replaceInPlace)
    : m_options(options)
    , m_host(host)
    , m_analysisOutDir(analysisOutDir)
    , m_replaceInPlace(replaceInPlace)
{
}

bool AnalysisRun::run()
{
    m_tally = {};
    m_host.clearLog();
    const QStringList pages = pageList();
    const QString alignAttr = m_options.alignAttr();
    if (pages.isEmpty()) {
        message(AnalysisMessages::noPages(), Icon::None);
        return false;
    }
    const std::optional<QString> outputFolder = m_dryRun ? JoinPath(m_analysisOutDir, m_host.folder()) : prepareOutputFolder();
    if (!outputFolder)
        return false;

    m_host.setProgressMaximum(int(2 * pages.size()));
    m_host.setProgressValue(0);
    m_host.setProgressCaption(AnalysisMessages::processing());
    RewriteImgTags rewrite(m_options, m_host, m_sizes);
    for (const QString &name : pages) {
        m_host.setProgressValue(m_host.progressValue() + 1);
        m_host.appendLog(AnalysisMessages::fileHeader(name));
        analysePage(rewrite, name, *outputFolder, alignAttr, pages.size() == 1);
        m_host.setProgressValue(m_host.progressValue() + 1);
    }
    // The run is done only when what it wrote is on disk.
    flushPending();
    m_host.setProgressCaption(AnalysisMessages::finished());
    return true;
}

QStringList AnalysisRun::pageList()
{
    QStringList pages;
    for (int i = 0; i < m_host.entryCount(); ++i) {
        if (!m_host.isSelected(i))
            continue;
        const QString name = m_host.entryName(i);
        if (m_everyEntryIsPage || name.contains(u".htm")) // ".html" holds ".htm"
            pages.append(name);
        else
            m_host.appendLog(AnalysisMessages::unknownHtml(name));
    }
    return pages;
}

std::optional<QString> AnalysisRun::prepareOutputFolder()
{
    if (m_analysisOutDir.isEmpty())
        m_analysisOutDir = ProgramWords::AnalysisOutDir;
    const QString folder = JoinPath(m_analysisOutDir, m_host.folder());
    QFileInfo info(folder);
    if (!info.exists())
        QDir().mkpath(folder);
    info.refresh();
    if (!info.isDir()) {
        message(AnalysisMessages::outputNotCreated(folder), Icon::Exclamation);
        return std::nullopt;
    }
    // Writing the pages over themselves, or over the pages of a folder above, would leave no
    // copy of them anywhere. Links are followed: a link named SorvaneOut may point anywhere.
    const QString output = info.canonicalFilePath();
    const QString pages = QFileInfo(m_host.folder()).canonicalFilePath();
    if (output == pages) {
        message(AnalysisMessages::outputIsPageFolder(folder), Icon::Exclamation);
        return std::nullopt;
    }
    if (isAtOrAbove(output, pages)) {
        message(AnalysisMessages::outputAbovePages(folder), Icon::Exclamation);
        return std::nullopt;
    }
    return folder;
}

void AnalysisRun::analysePage(RewriteImgTags &rewrite, const QString &name, const QString &outputFolder,
                              const QString &alignAttr, bool onlyPage)
{
    const QString pagePath = JoinPath(name, m_host.folder());
    const std::optional<QByteArray> read = readPage(name, pagePath);
    if (!read) {
        ++m_tally.failed;
        return;
    }
    const QByteArray &bytes = *read;

    const PageText page = decodePage(bytes);
    if (!page.ok()) {
        m_host.appendLog(AnalysisMessages::notWritten(page.error));
        ++m_tally.failed;
        return;
    }
    rewrite.setTagFitter([&page](const QString &tag) { return fitToEncoding(tag, page.encoding); });
    const QString rewritten = rewrite(page.text, m_host.folder(), alignAttr);
    if (onlyPage)
        m_host.setResultText(rewritten.startsWith(QChar(0xFEFF)) ? rewritten.mid(1) : rewritten);
    if (!keepsBytesOutsideTags(page, rewritten, rewrite.splices())) {
        m_host.appendLog(AnalysisMessages::bytesWouldChange());
        ++m_tally.failed;
        return;
    }
    // Written, the page must read back in the encoding it was read in, by this reader and a browser.
    if (const QString problem = readBackProblem(rewritten, page); !problem.isEmpty()) {
        m_host.appendLog(AnalysisMessages::notWritten(problem));
        return;
    }
    if (m_dryRun) {
        m_dryRun({pagePath, bytes, page, rewritten, rewrite.splices()});
        return;
    }
    placePage(pagePath, JoinPath(name, outputFolder), bytes, page, rewritten);
}

std::optional<QByteArray> AnalysisRun::readPage(const QString &name, const QString &pagePath)
{
    const FileKind kind = fileKindAt(pagePath);
    if (kind == FileKind::Missing) {
        message(AnalysisMessages::pageMissing(name), Icon::Information);
        m_host.appendLog(AnalysisMessages::missingPageSkipped());
        return std::nullopt;
    }
    if (kind != FileKind::Regular) {
        message(AnalysisMessages::pageNotAFile(name, fileKindWords(kind)), Icon::Information);
        m_host.appendLog(AnalysisMessages::notAFileSkipped());
        return std::nullopt;
    }
    FileError failure;
    std::optional<QByteArray> bytes = readRegularFile(pagePath, failure);
    if (!bytes)
        m_host.appendLog(AnalysisMessages::unreadable(failure.text()));
    return bytes;
}

void AnalysisRun::placePage(const QString &pagePath, const QString &targetPath, const QByteArray &original,
                            const PageText &page, const QString &rewritten)
{
    const bool replacing = ProgramWords::isReplaceInPlace(m_replaceInPlace);
    // A second run must not put the rewritten page over the only copy of the original.
    if (replacing && rewritten == page.text) {
        m_host.appendLog(AnalysisMessages::unchangedLeftAlone());
        ++m_tally.unchanged;
        return;
    }
    PendingPage pending;
    pending.path = replacing ? pagePath : targetPath;
    const std::optional<QByteArray> data = encodeTextFile(rewritten, page.encoding, page.lineBreak);
    if (!data) {
        reportWriteFailure(TextFileMessages::notEncodable(pending.path));
        return;
    }
    pending.data = *data;
    if (replacing)
        planCopy(pagePath, targetPath, original, pending);
    m_pendingBytes += pending.data.size() + pending.copy.data.size();
    m_pending.append(std::move(pending));
    if (m_pending.size() >= MaxPendingPages || m_pendingBytes >= MaxPendingBytes)
        flushPending();
}

// The copy is the page as the first run found it: a later run never writes over it.
void AnalysisRun::planCopy(const QString &pagePath, const QString &targetPath, const QByteArray &original,
                           PendingPage &pending)
{
    struct stat st;
    const bool exists = ::lstat(QFile::encodeName(targetPath).constData(), &st) == 0;
    const std::optional<FileStamp> stamp = stampOf(pagePath);
    if (exists && S_ISREG(st.st_mode) && !(stamp && isNotOlder(st.st_mtim, stamp->modified))) {
        m_host.appendLog(AnalysisMessages::copyKept(targetPath));
        return;
    }
    // Anything else there is no copy: a link is replaced by one, a folder makes the copy fail,
    // and a file written since the page last changed (the output of a run that did not replace
    // the pages) is no original of it, while the page itself still is one.
    pending.copy = {targetPath, original, stamp, !exists};
    pending.needsCopy = true;
}

// Copies first, all of them on disk before any page is replaced; then the pages. Each step costs
// one flush to disk for all the files in it, not one a file.
void AnalysisRun::flushPending()
{
    QList<PendingPage> pending = std::move(m_pending);
    m_pending.clear();
    m_pendingBytes = 0;
    QList<bool> dropped(pending.size(), false);

    StagedWrites copies;
    QList<qsizetype> copyOf;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (!pending.at(i).needsCopy)
            continue;
        if (const std::optional<FileError> failure = copies.stage(pending.at(i).copy)) {
            m_host.appendLog(AnalysisMessages::copyFailed(failure->text()));
            ++m_tally.failed;
            dropped[i] = true;
        } else {
            copyOf.append(i);
        }
    }
    for (const StagedWrites::Failure &failure : copies.commit()) {
        m_host.appendLog(AnalysisMessages::copyFailed(failure.error.text()));
        ++m_tally.failed;
        dropped[copyOf.at(failure.index)] = true;
    }

    StagedWrites pages;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (dropped.at(i))
            continue;
        if (const std::optional<FileError> failure = pages.stage({pending.at(i).path, pending.at(i).data, std::nullopt, false}))
            reportWriteFailure(failure->text());
    }
    const qsizetype staged = pages.size();
    const QList<StagedWrites::Failure> failures = pages.commit();
    for (const StagedWrites::Failure &failure : failures)
        reportWriteFailure(failure.error.text());
    m_tally.written += int(staged - failures.size());
}

void AnalysisRun::reportWriteFailure(const QString &detail)
{
    message(TextFileMessages::writeFailed(detail), Icon::Exclamation);
    m_host.appendLog(AnalysisMessages::writeFailed(detail));
    ++m_tally.failed;
}

void AnalysisRun::message(const QString &text, Icon icon)
{
    m_host.prompter().ask({text, {}, Buttons::Ok, icon, Answer::Ok});
}

bool keepsBytesOutsideTags(const PageText &page, const QString &rewritten, const QList<TagSplice> &splices)
{
    // These write each character on its own, so a text that is the same outside the tags is the
    // same bytes there; any other encoding may carry a state from piece to piece and is checked.
    static const QList<QByteArray> Stateless = {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE",
                                                "Shift_JIS", "EUC-JP"};
    if (Stateless.contains(page.encoding))
        return true;

    // Both texts go through one encoder each, piece by piece, so that each piece is written in
    // the state the whole text would put it in.
    QStringEncoder before(page.encoding.constData());
    QStringEncoder after(page.encoding.constData());
    const QStringView source(page.text);
    const QStringView target(rewritten);
    qsizetype from = 0;
    qsizetype to = 0;
    const auto samePiece = [&](qsizetype length, QStringView extra) {
        QByteArray a = before.encode(source.sliced(from, length));
        a += QByteArray(before.encode(extra));
        QByteArray b = after.encode(target.sliced(to, length));
        b += QByteArray(after.encode(extra));
        return a == b;
    };
    for (const TagSplice &splice : splices) {
        const qsizetype length = splice.sourceStart - from;
        if (length < 0 || to + length + splice.newTag.size() > target.size() || !samePiece(length, {})
            || target.sliced(to + length, splice.newTag.size()) != splice.newTag)
            return false;
        encodeNow(before, source.sliced(splice.sourceStart, splice.sourceLength));
        encodeNow(after, splice.newTag);
        from = splice.sourceStart + splice.sourceLength;
        to += length + splice.newTag.size();
    }
    const qsizetype rest = source.size() - from;
    return target.size() - to == rest && samePiece(rest, page.lineBreak) && !after.hasError() && !before.hasError();
}

} // namespace sorvane
