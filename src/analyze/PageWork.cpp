#include "PageWork.h"

#include "AnalysisMessages.h"
#include "AnalysisRun.h"
#include "PageEncoding.h"
#include "core/FileErrors.h"
#include "core/Paths.h"
#include "core/TextFile.h"

#include <QFile>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {

namespace {

// Reads a whole regular file; a FIFO or a device opened by mistake must not hold the run.
std::optional<QByteArray> readRegularFile(const QString &path, FileError &failure, PageWork::FileIdentity &identity)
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
    identity = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        failure = {path, EIO};
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != st.st_size) {
        failure = {path, EIO};
        return std::nullopt;
    }
    return bytes;
}

QString withSplices(const QString &text, const QList<TagSplice> &splices)
{
    qsizetype size = text.size();
    for (const TagSplice &splice : splices)
        size += splice.newTag.size() - splice.sourceLength;
    QString out;
    out.reserve(size);
    qsizetype from = 0;
    for (const TagSplice &splice : splices) {
        out += QStringView(text).sliced(from, splice.sourceStart - from);
        out += splice.newTag;
        from = splice.sourceStart + splice.sourceLength;
    }
    out += QStringView(text).sliced(from);
    return out;
}

bool changesNothing(const QString &text, const QList<TagSplice> &splices)
{
    for (const TagSplice &splice : splices) {
        if (QStringView(text).sliced(splice.sourceStart, splice.sourceLength) != splice.newTag)
            return false;
    }
    return true;
}

// How many bytes a stretch of text takes in an encoding that writes each character on its own,
// counted a slice at a time, so that no copy of a long stretch is made.
qsizetype encodedLength(QStringEncoder &encoder, QStringView text)
{
    constexpr qsizetype Slice = 1 << 16;
    qsizetype length = 0;
    while (!text.isEmpty()) {
        qsizetype slice = std::min(Slice, text.size());
        if (slice < text.size() && text[slice - 1].isHighSurrogate())
            --slice;
        length += QByteArray(encoder.encode(text.first(slice))).size();
        text = text.sliced(slice);
    }
    return length;
}

} // namespace

// The replaced tags as the file has them and as they are to be written: what the new page
// needs besides the file itself.
struct PageWork::Spliced {
    struct Span {
        qsizetype start;  // in the file's bytes
        qsizetype length; // of the old tag there
        qsizetype tagEnd; // of the new tag in tags
    };
    QList<Span> spans;
    QByteArray tags; // the new tags, encoded, one after another
    bool encodable = true;
};

PageWork::Spliced PageWork::locateSplices(const PageText &page, QList<TagSplice> &splices)
{
    Spliced spliced;
    spliced.spans.reserve(splices.size());
    const QStringView text(page.text);
    QStringEncoder counter(page.encoding.constData());
    QStringEncoder tags(page.encoding.constData());
    qsizetype at = 0;
    qsizetype from = 0;
    for (TagSplice &splice : splices) {
        at += encodedLength(counter, text.sliced(from, splice.sourceStart - from));
        const qsizetype length = encodedLength(counter, text.sliced(splice.sourceStart, splice.sourceLength));
        spliced.tags += QByteArray(tags.encode(splice.newTag));
        splice.newTag = QString();
        spliced.spans.append({at, length, spliced.tags.size()});
        at += length;
        from = splice.sourceStart + splice.sourceLength;
    }
    spliced.encodable = !tags.hasError();
    return spliced;
}

// The file with its tags replaced and the line break it lacked, if it lacked one, in a buffer of
// the size it will have.
QByteArray PageWork::assemble(const QByteArray &file, const Spliced &spliced, const QByteArray &missingLineBreak)
{
    qsizetype size = file.size() + spliced.tags.size() + missingLineBreak.size();
    for (const Spliced::Span &span : spliced.spans)
        size -= span.length;
    QByteArray out;
    out.reserve(size);
    qsizetype from = 0;
    qsizetype tagStart = 0;
    for (const Spliced::Span &span : spliced.spans) {
        out.append(file.constData() + from, span.start - from);
        out.append(spliced.tags.constData() + tagStart, span.tagEnd - tagStart);
        from = span.start + span.length;
        tagStart = span.tagEnd;
    }
    out.append(file.constData() + from, file.size() - from);
    out.append(missingLineBreak);
    return out;
}

PageWork::PageWork(const OptionSet &options, JobHost &log, PageJob job, ImageSizes *sizes)
    : m_log(log)
    , m_job(std::move(job))
    , m_rewrite(options, log, sizes)
{
}

PageOutcome PageWork::operator()(const QString &name)
{
    PageOutcome outcome;
    const QString pagePath = JoinPath(name, m_job.folder);
    FileIdentity identity;
    std::optional<QByteArray> bytes = readPage(name, pagePath, identity);
    if (!bytes)
        return outcome;

    PageText page = decodePage(*bytes);
    if (!page.ok()) {
        m_log.appendLog(AnalysisMessages::notWritten(page.error));
        return outcome;
    }
    m_rewrite.setTagFitter([&page](const QString &tag) { return fitToEncoding(tag, page.encoding); });
    if (!isStatelessEncoding(page.encoding) || m_job.dryRun)
        return wholeText(name, *bytes, page);

    // Where each character is written on its own, the new page is the file with its tags
    // replaced byte for byte: a large file is let go while its text is worked on, and the text
    // while the new page is put together from the file, read again, so that a page is never
    // held more than about three times over.
    const QByteArray lineBreak = QStringEncoder(page.encoding.constData()).encode(page.lineBreak);
    const QByteArray missingLineBreak = bytes->endsWith(lineBreak) ? QByteArray() : lineBreak;
    // A small page is kept instead: reading it again would cost more than holding it.
    constexpr qsizetype KeptSize = 4 * 1024 * 1024;
    const bool readAgain = bytes->size() > KeptSize;
    if (readAgain)
        bytes.reset();
    m_rewrite.rebuildTags(page.text, m_job.folder, m_job.alignAttr);
    QList<TagSplice> splices = m_rewrite.takeSplices();
    outcome.fileNameAlt = m_rewrite.fileNameAlt();
    outcome.queryModeEnded = m_rewrite.queryModeEnded();
    if (m_job.showResult) {
        const QString rewritten = withSplices(page.text, splices);
        m_log.setResultText(rewritten.startsWith(QChar(0xFEFF)) ? rewritten.mid(1) : rewritten);
    }
    // A second run must not put the rewritten page over the only copy of the original. (Written
    // back unchanged, a page reads as it did.)
    if (m_job.replacing && changesNothing(page.text, splices)) {
        outcome.state = PageOutcome::State::Unchanged;
        return outcome;
    }
    const Spliced spliced = locateSplices(page, splices);
    splices.clear();
    page.text = QString();

    if (readAgain) {
        FileIdentity again;
        FileError failure;
        bytes = readRegularFile(pagePath, failure, again);
        if (!bytes || again != identity) {
            m_log.appendLog(AnalysisMessages::changedWhileRewritten());
            return outcome;
        }
    }
    const QByteArray data = assemble(*bytes, spliced, missingLineBreak);
    if (!m_job.replacing)
        bytes.reset();
    return finish(name, page, spliced.encodable ? std::optional<QByteArray>(data) : std::nullopt,
                  bytes.value_or(QByteArray()), false);
}

// A page in an encoding that may carry a state from character to character: the whole new text
// is checked and encoded in one go.
PageOutcome PageWork::wholeText(const QString &name, const QByteArray &bytes, const PageText &page)
{
    const QString rewritten = m_rewrite(page.text, m_job.folder, m_job.alignAttr);
    const QList<TagSplice> &splices = m_rewrite.splices();
    PageOutcome outcome;
    outcome.fileNameAlt = m_rewrite.fileNameAlt();
    outcome.queryModeEnded = m_rewrite.queryModeEnded();
    if (m_job.showResult)
        m_log.setResultText(rewritten.startsWith(QChar(0xFEFF)) ? rewritten.mid(1) : rewritten);
    if (!keepsBytesOutsideTags(page, rewritten, splices)) {
        m_log.appendLog(AnalysisMessages::bytesWouldChange());
        return outcome;
    }
    if (m_job.dryRun) {
        // Written, the page must read back in the encoding it was read in, by this reader and a browser.
        if (const QString problem = readBackProblem(rewritten, page); !problem.isEmpty()) {
            m_log.appendLog(AnalysisMessages::notWritten(problem));
            return outcome;
        }
        (*m_job.dryRun)({JoinPath(name, m_job.folder), bytes, page, rewritten, splices,
                         m_job.replacing && changesNothing(page.text, splices)});
        outcome.state = PageOutcome::State::DryRun;
        return outcome;
    }
    return finish(name, page, encodeTextFile(rewritten, page.encoding, page.lineBreak),
                  m_job.replacing ? bytes : QByteArray(), changesNothing(page.text, splices));
}

PageOutcome PageWork::finish(const QString &name, const PageText &page, const std::optional<QByteArray> &data,
                             const QByteArray &original, bool unchanged)
{
    PageOutcome outcome;
    outcome.fileNameAlt = m_rewrite.fileNameAlt();
    outcome.queryModeEnded = m_rewrite.queryModeEnded();
    // Written, the page must read back in the encoding it was read in, by this reader and a browser.
    if (const QString problem = data ? readBackProblem(*data, page) : QString(); !problem.isEmpty()) {
        m_log.appendLog(AnalysisMessages::notWritten(problem));
        return outcome;
    }
    // A second run must not put the rewritten page over the only copy of the original.
    if (m_job.replacing && unchanged) {
        outcome.state = PageOutcome::State::Unchanged;
        return outcome;
    }
    if (!data) {
        outcome.state = PageOutcome::State::NotEncodable;
        return outcome;
    }
    outcome.state = PageOutcome::State::Ready;
    writeTemporaries(name, *data, original, outcome);
    return outcome;
}

// The writing itself is done here, on the page's thread; only the renames wait for the run.
void PageWork::writeTemporaries(const QString &name, const QByteArray &data, const QByteArray &original,
                                PageOutcome &outcome)
{
    const QString pagePath = JoinPath(name, m_job.folder);
    const QString targetPath = JoinPath(name, m_job.outputFolder);
    if (m_job.replacing) {
        // The copy keeps the page's permissions and times, so it is older than the page it was
        // replaced by.
        outcome.copyError = writeTemporaryFile({targetPath, original, stampOf(pagePath), false}, outcome.copyTemporary);
    }
    outcome.pageError = writeTemporaryFile({m_job.replacing ? pagePath : targetPath, data, std::nullopt, false},
                                           outcome.pageTemporary);
}

std::optional<QByteArray> PageWork::readPage(const QString &name, const QString &pagePath, FileIdentity &identity)
{
    const FileKind kind = fileKindAt(pagePath);
    if (kind == FileKind::Missing) {
        m_log.prompter().ask({AnalysisMessages::pageMissing(name), {}, Buttons::Ok, Icon::Information, Answer::Ok});
        m_log.appendLog(AnalysisMessages::missingPageSkipped());
        return std::nullopt;
    }
    if (kind != FileKind::Regular) {
        m_log.prompter().ask({AnalysisMessages::pageNotAFile(name, fileKindWords(kind)), {}, Buttons::Ok,
                              Icon::Information, Answer::Ok});
        m_log.appendLog(AnalysisMessages::notAFileSkipped());
        return std::nullopt;
    }
    FileError failure;
    std::optional<QByteArray> bytes = readRegularFile(pagePath, failure, identity);
    if (!bytes)
        m_log.appendLog(AnalysisMessages::unreadable(failure.text()));
    return bytes;
}

} // namespace sorvane
