#include "PageWork.h"

#include "AnalysisMessages.h"
#include "AnalysisRun.h"
#include "MeasuredImages.h"
#include "core/FileErrors.h"
#include "core/PageEncoding.h"

#include <QFile>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {

namespace {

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

// Encodes a stretch of text a slice at a time, so that no copy of a long stretch is made.
void encodeInto(QByteArray &out, QStringEncoder &encoder, QStringView text)
{
    constexpr qsizetype Slice = 1 << 16;
    while (!text.isEmpty()) {
        qsizetype length = std::min(Slice, text.size());
        if (length < text.size() && text[length - 1].isHighSurrogate())
            --length;
        out += QByteArray(encoder.encode(text.first(length)));
        text = text.sliced(length);
    }
}

qsizetype encodedSize(const QByteArray &encoding, QStringView text)
{
    QStringEncoder encoder(encoding.constData());
    return QByteArray(encoder.encode(text)).size();
}

// The new page in an encoding that writes each character on its own, built from the page and
// its splices into a buffer of the size it will have; each new tag is let go once written.
// `wholeSize` is the size of the page with its line break, as it would be written unchanged.
std::optional<QByteArray> encodeSpliced(const PageText &page, qsizetype wholeSize, QList<TagSplice> &splices)
{
    const QStringView text(page.text);
    qsizetype size = wholeSize;
    for (const TagSplice &splice : splices) {
        size += encodedSize(page.encoding, splice.newTag)
            - encodedSize(page.encoding, text.sliced(splice.sourceStart, splice.sourceLength));
    }
    QByteArray out;
    out.reserve(size);
    QStringEncoder encoder(page.encoding.constData());
    qsizetype from = 0;
    for (TagSplice &splice : splices) {
        encodeInto(out, encoder, text.sliced(from, splice.sourceStart - from));
        encodeInto(out, encoder, splice.newTag);
        splice.newTag = QString();
        from = splice.sourceStart + splice.sourceLength;
    }
    encodeInto(out, encoder, text.sliced(from));
    encodeInto(out, encoder, page.lineBreak);
    if (encoder.hasError())
        return std::nullopt;
    return out;
}

} // namespace

PageWork::PageWork(OptionSet &options, JobHost &log, PageJob job, std::shared_ptr<MeasuredImages> measured,
                   bool optionsReadOnly)
    : m_log(log)
    , m_job(std::move(job))
    , m_rewrite(options, log)
{
    m_rewrite.shareMeasured(std::move(measured));
    m_rewrite.setOptionsReadOnly(optionsReadOnly);
}

PageOutcome PageWork::operator()(const QString &name)
{
    PageOutcome outcome;
    std::optional<QByteArray> bytes = readPage(name, JoinPath(name, m_job.folder));
    if (!bytes)
        return outcome;

    PageText page = decodePage(*bytes);
    if (!page.ok()) {
        m_log.appendLog(AnalysisMessages::notWritten(page.error));
        return outcome;
    }
    // The page as written back unchanged is the file as it was, with a line break at its end.
    const QByteArray lineBreak = QStringEncoder(page.encoding.constData()).encode(page.lineBreak);
    const qsizetype wholeSize = bytes->size() + (bytes->endsWith(lineBreak) ? 0 : lineBreak.size());
    QByteArray original;
    if (m_job.replacing)
        original = *bytes;
    bytes.reset();

    m_rewrite.setTagFitter([&page](const QString &tag) { return fitToEncoding(tag, page.encoding); });
    // Where each character is written on its own, the new page is written from the splices;
    // elsewhere the whole new text is checked and encoded in one go.
    const bool piecewise = isStatelessEncoding(page.encoding);
    QString rewritten;
    if (piecewise) {
        m_rewrite.rebuildTags(page.text, m_job.folder, m_job.alignAttr);
        if (m_job.showResult)
            rewritten = withSplices(page.text, m_rewrite.splices());
    } else {
        rewritten = m_rewrite(page.text, m_job.folder, m_job.alignAttr);
    }
    QList<TagSplice> splices = m_rewrite.takeSplices();
    outcome.fileNameAlt = m_rewrite.fileNameAlt();
    if (m_job.showResult)
        m_log.setResultText(rewritten.startsWith(QChar(0xFEFF)) ? rewritten.mid(1) : rewritten);
    if (!piecewise && !keepsBytesOutsideTags(page, rewritten, splices)) {
        m_log.appendLog(AnalysisMessages::bytesWouldChange());
        return outcome;
    }
    const bool unchanged = changesNothing(page.text, splices);
    std::optional<QByteArray> data = piecewise ? encodeSpliced(page, wholeSize, splices)
                                               : encodeTextFile(rewritten, page.encoding, page.lineBreak);
    splices.clear();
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

std::optional<QByteArray> PageWork::readPage(const QString &name, const QString &pagePath)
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
    std::optional<QByteArray> bytes = readRegularFile(pagePath, failure);
    if (!bytes)
        m_log.appendLog(AnalysisMessages::unreadable(failure.text()));
    return bytes;
}

} // namespace sorvane
