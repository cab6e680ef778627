#include "PageWork.h"

#include "ImgTagScanner.h"

#include "AnalysisMessages.h"
#include "AnalysisRun.h"
#include "KeptOriginals.h"
#include "PageDiff.h"
#include "PageEncoding.h"
#include "core/FileErrors.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "core/TextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#ifdef _WIN32
#include "core/WindowsFiles.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvane {

namespace {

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

// The same for UTF-8, counted without encoding: what the encoder would write, an unpaired
// surrogate taking the three bytes of the replacement character.
qsizetype utf8Length(QStringView text)
{
    qsizetype length = text.size();
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    for (; at < end; ++at) {
        // Four ASCII characters at a time: what lies between a page's tags mostly is.
        while (end - at >= 4) {
            quint64 four;
            std::memcpy(&four, at, sizeof four);
            if (four & 0xFF80FF80FF80FF80ULL)
                break;
            at += 4;
        }
        if (at == end)
            break;
        const char16_t c = *at;
        if (c < 0x80)
            continue;
        if (c < 0x800) {
            length += 1;
        } else if (QChar::isHighSurrogate(c) && at + 1 < end && QChar::isLowSurrogate(at[1])) {
            length += 2; // two units, four bytes
            ++at;
        } else {
            length += 2;
        }
    }
    return length;
}

// The line break the file ends with, which reading the page took off; none when it has none.
QString endingOf(const QByteArray &bytes, const PageText &page)
{
    QStringDecoder decoder(page.encoding.constData());
    return trailingLineBreak(decoder.decode(bytes.right(16)));
}

#ifdef _WIN32
// The page file read again, a piece at a time, as long as it is the file that was read.
class PageSource
{
public:
    PageSource(const QString &path, const PageWork::FileIdentity &identity)
        : m_identity(identity)
    {
        m_file = CreateFileW(windows::extendedPath(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        m_ok = m_file != INVALID_HANDLE_VALUE;
        m_ok = unchanged();
    }
    ~PageSource()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    PageSource(const PageSource &) = delete;
    PageSource &operator=(const PageSource &) = delete;

    bool ok() const { return m_ok; }
    bool unchanged() const { return m_ok && windows::identityOf(m_file) == m_identity; }
    template <typename Take>
    void read(qsizetype from, qsizetype length, const Take &take)
    {
        constexpr qsizetype Piece = 1 << 16;
        char buffer[Piece];
        while (m_ok && length > 0) {
            OVERLAPPED at{};
            at.Offset = DWORD(quint64(from) & 0xFFFFFFFFu);
            at.OffsetHigh = DWORD(quint64(from) >> 32);
            DWORD got = 0;
            if (!ReadFile(m_file, buffer, DWORD(std::min(Piece, length)), &got, &at) || got == 0) {
                m_ok = false;
                return;
            }
            take(QByteArrayView(buffer, got));
            from += got;
            length -= got;
        }
    }

private:
    PageWork::FileIdentity m_identity;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_ok = false;
};
#else
// The page file read again, a piece at a time, as long as it is the file that was read.
class PageSource
{
public:
    PageSource(const QString &path, const PageWork::FileIdentity &identity)
        : m_identity(identity)
    {
        m_fd = ::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_ok = m_fd >= 0;
        m_ok = unchanged();
    }
    ~PageSource()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PageSource(const PageSource &) = delete;
    PageSource &operator=(const PageSource &) = delete;

    bool ok() const { return m_ok; }
    bool unchanged() const
    {
        struct stat st;
        return m_ok && m_fd >= 0 && ::fstat(m_fd, &st) == 0
            && PageWork::FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec} == m_identity;
    }
    template <typename Take>
    void read(qsizetype from, qsizetype length, const Take &take)
    {
        constexpr qsizetype Piece = 1 << 16;
        char buffer[Piece];
        while (m_ok && length > 0) {
            const ssize_t got = ::pread(m_fd, buffer, size_t(std::min(Piece, length)), off_t(from));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                m_ok = false;
                return;
            }
            take(QByteArrayView(buffer, got));
            from += got;
            length -= got;
        }
    }

private:
    PageWork::FileIdentity m_identity;
    int m_fd = -1;
    bool m_ok = false;
};
#endif

// The new page of a page in an encoding that writes each character on its own, written as its
// tags come: the file's bytes up to each replaced tag, then the new tag encoded. Checked for
// reading back and hashed on the way.
class SplicedWriter
{
public:
    // Without a target the new page is only checked: a run that writes nothing. A page inBytes
    // hands over its bytes, which its splices index. `hashed`: the new page's hash is wanted (for
    // the record of originals, when replacing).
    SplicedWriter(const std::optional<QString> &target, const PageText &page, QByteArrayView bytes, bool hashed)
        : m_text(page.text)
        , m_bytes(bytes)
        , m_page(page)
        , m_counter(page.encoding.constData())
        , m_tags(page.encoding.constData())
        , m_hash(QCryptographicHash::Sha256)
        , m_utf8(QStringConverter::encodingForName(page.encoding.constData()) == QStringConverter::Utf8)
        , m_hashed(hashed)
    {
        if (target)
            m_file.emplace(*target);
    }

    template <typename Original>
    void splice(const TagSplice &splice, const Original &original)
    {
        if (m_page.inBytes) {
            original(m_copied, splice.sourceStart - m_copied, [this](QByteArrayView piece) { put(piece); });
            const QByteArray tag = m_tags.encode(splice.newTag);
            put(tag);
            m_changes = m_changes || m_bytes.sliced(splice.sourceStart, splice.sourceLength) != tag;
            m_copied = splice.sourceStart + splice.sourceLength;
            return;
        }
        m_at += lengthOf(m_text.sliced(m_from, splice.sourceStart - m_from));
        const QStringView old = m_text.sliced(splice.sourceStart, splice.sourceLength);
        const qsizetype length = lengthOf(old);
        original(m_copied, m_at - m_copied, [this](QByteArrayView piece) { put(piece); });
        put(QByteArray(m_tags.encode(splice.newTag)));
        m_changes = m_changes || old != splice.newTag;
        m_at += length;
        m_copied = m_at;
        m_from = splice.sourceStart + splice.sourceLength;
    }
    template <typename Original>
    void finish(qsizetype fileSize, const QByteArray &missingLineBreak, const Original &original)
    {
        original(m_copied, fileSize - m_copied, [this](QByteArrayView piece) { put(piece); });
        put(missingLineBreak);
    }

    bool changes() const { return m_changes; }
    bool encodable() const { return !m_tags.hasError(); }
    QString readBackProblem() { return m_check.problem(m_page); }
    QByteArray hash() const { return m_hash.result().toHex(); }
    Status take(QString &temporary) { return m_file->finish(std::nullopt, temporary); }

private:
    qsizetype lengthOf(QStringView text)
    {
        return m_utf8 ? utf8Length(text) : encodedLength(m_counter, text);
    }
    void put(QByteArrayView piece)
    {
        if (m_file)
            m_file->append(piece);
        m_check.add(piece);
        if (m_hashed)
            m_hash.addData(piece);
    }

    QStringView m_text;
    QByteArrayView m_bytes;
    const PageText &m_page;
    std::optional<TemporaryWriter> m_file;
    ReadBackCheck m_check;
    QStringEncoder m_counter;
    QStringEncoder m_tags;
    QCryptographicHash m_hash;
    bool m_utf8; // most pages: their lengths are counted, not encoded
    bool m_hashed;
    qsizetype m_from = 0;   // in the text, after the last tag replaced
    qsizetype m_at = 0;     // in the file's bytes, at the same place
    qsizetype m_copied = 0; // the file's bytes written so far
    bool m_changes = false;
};

} // namespace

PageWork::PageWork(const OptionSet &options, JobLog &log, PageJob job, ImageSizes *sizes, Prompter *questions)
    : m_log(log)
    , m_job(std::move(job))
    , m_rewrite(options, log, sizes, questions)
{
}

PageOutcome PageWork::operator()(const QString &name, std::optional<FileKind> known)
{
    PageOutcome outcome;
    const QString pagePath = JoinPath(name, m_job.folder);
    FileIdentity identity;
    std::optional<QByteArray> bytes = readPage(name, pagePath, known ? *known : fileKindAt(pagePath), identity);
    if (!bytes)
        return outcome;

    // The page of a one-page run is shown whole, so its text is made.
    PageText page = decodePage(*bytes, m_job.showResult ? -1 : LargePage);
    if (!page.ok()) {
        m_log.appendLog(AnalysisMessages::notWritten(page.rewritable.error()));
        return outcome;
    }
    m_rewrite.setPageName(pagePath);
    m_rewrite.setTagFitter([&page](const QString &tag) { return fitToEncoding(tag, page.encoding); });
    if (!isStatelessEncoding(page.encoding))
        return wholeText(name, *bytes, page);

    // Where each character is written on its own, the new page is the file with its tags
    // replaced byte for byte: it is written as its tags are rebuilt, the bytes between them
    // copied from the file and only the new tags encoded, so that neither the new page nor its
    // tags are ever held whole. A large file is let go while its text is worked on and read
    // again piece by piece; a large UTF-8 page is worked on as its bytes, and its text is never
    // made.
    const QByteArray lineBreak = QStringEncoder(page.encoding.constData()).encode(page.lineBreak);
    const QByteArray missingLineBreak = bytes->endsWith(lineBreak) ? QByteArray() : lineBreak;
    const QString ending = m_job.dryRun ? endingOf(*bytes, page) : QString();
    // A small page is kept instead: reading it again would cost more than holding it.
    constexpr qsizetype KeptSize = 4 * 1024 * 1024;
    std::optional<PageSource> source;
    if (bytes->size() > KeptSize && !page.inBytes) {
        bytes.reset();
        source.emplace(pagePath, identity);
        if (!source->ok()) {
            m_log.appendLog(AnalysisMessages::changedWhileRewritten());
            return outcome;
        }
    }
    const auto original = [&](qsizetype from, qsizetype length, const auto &take) {
        // A piece at a time, as from the file: the read-back check copies what it is given.
        constexpr qsizetype Piece = 1 << 16;
        for (; bytes && length > 0; from += Piece, length -= Piece)
            take(QByteArrayView(*bytes).sliced(from, std::min(Piece, length)));
        if (!bytes)
            source->read(from, length, take);
    };
    const qsizetype fileSize = bytes ? bytes->size() : qsizetype(identity.size);

    SplicedWriter writer(m_job.dryRun ? std::nullopt
                                      : std::optional<QString>(m_job.replacing ? pagePath : JoinPath(name, m_job.outputFolder)),
                         page, page.inBytes ? QByteArrayView(*bytes) : QByteArrayView(), m_job.replacing);
    // A run that writes nothing shows the diff instead, made as the tags come.
    std::optional<PageDiffStream> diff;
    const QByteArrayView textBytes = page.inBytes ? QByteArrayView(*bytes).first(page.bytesOfText) : QByteArrayView();
    if (m_job.dryRun && page.inBytes)
        diff.emplace(textBytes, ending, page.lineBreak, page.encoding);
    else if (m_job.dryRun)
        diff.emplace(page.text, ending, page.lineBreak);
    QList<TagSplice> shown;
    m_rewrite.setSpliceSink([&](TagSplice &&splice) {
        writer.splice(splice, original);
        if (diff)
            diff->splice(splice);
        if (m_job.showResult)
            shown.append(std::move(splice));
    });
    if (page.inBytes)
        m_rewrite.rebuildTagsInBytes(Utf8Bytes(textBytes, page), m_job.folder, m_job.alignAttr);
    else
        m_rewrite.rebuildTags(page.text, m_job.folder, m_job.alignAttr);
    m_rewrite.setSpliceSink({});
    if (diff)
        diff->finish();
    outcome.fileNameAlt = m_rewrite.fileNameAlt();
    outcome.queryModeEnded = m_rewrite.queryModeEnded();
    if (m_job.showResult) {
        const QString rewritten = withSplices(page.text, shown);
        m_log.setResultText(rewritten.startsWith(QChar(0xFEFF)) ? rewritten.mid(1) : rewritten);
        shown.clear();
    }
    // A second run must not put the rewritten page over the only copy of the original. (Written
    // back unchanged, a page reads as it did.)
    if (m_job.replacing && !writer.changes() && !diff) {
        outcome.state = PageOutcome::State::Unchanged;
        return outcome;
    }
    page.text = QString();
    writer.finish(fileSize, missingLineBreak, original);
    if (source && !source->unchanged()) {
        m_log.appendLog(AnalysisMessages::changedWhileRewritten());
        return outcome;
    }
    if (!writer.encodable() && !diff) {
        outcome.state = PageOutcome::State::NotEncodable;
        return outcome;
    }
    // Written, the page must read back in the encoding it was read in, by this reader and a browser.
    if (const QString problem = writer.readBackProblem(); !problem.isEmpty()) {
        m_log.appendLog(AnalysisMessages::notWritten(problem));
        return outcome;
    }
    if (diff) {
        (*m_job.dryRun)({pagePath, *diff, m_job.replacing && !writer.changes()});
        outcome.state = PageOutcome::State::DryRun;
        return outcome;
    }
    if (m_job.replacing)
        outcome.rewriteHash = writer.hash();
    outcome.pageWrite = writer.take(outcome.pageTemporary);
    if (m_job.replacing) {
        // The copy keeps the page's permissions and times, so it is older than the page it was
        // replaced by.
        const QString targetPath = JoinPath(name, m_job.outputFolder);
        TemporaryWriter copy(targetPath);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        original(0, fileSize, [&](QByteArrayView piece) {
            copy.append(piece);
            hash.addData(piece);
        });
        outcome.copyWrite = copy.finish(stampOf(pagePath), outcome.copyTemporary);
        outcome.originalSize = fileSize;
        outcome.originalHash = hash.result().toHex();
        if (source && !source->unchanged()) {
            m_log.appendLog(AnalysisMessages::changedWhileRewritten());
            if (outcome.pageWrite.ok())
                removeTemporaryFile(outcome.pageTemporary);
            if (outcome.copyWrite.ok())
                removeTemporaryFile(outcome.copyTemporary);
            return outcome;
        }
    }
    outcome.state = PageOutcome::State::Ready;
    return outcome;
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
        PageDiffStream diff(page.text, endingOf(bytes, page), page.lineBreak);
        for (const TagSplice &splice : splices)
            diff.splice(splice);
        diff.finish();
        (*m_job.dryRun)({JoinPath(name, m_job.folder), diff, m_job.replacing && changesNothing(page.text, splices)});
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
        outcome.copyWrite = writeTemporaryFile({targetPath, original, stampOf(pagePath), false}, outcome.copyTemporary);
        outcome.originalSize = original.size();
        outcome.originalHash = contentHash(original);
        outcome.rewriteHash = contentHash(data);
    }
    outcome.pageWrite = writeTemporaryFile({m_job.replacing ? pagePath : targetPath, data, std::nullopt, false},
                                           outcome.pageTemporary);
}

std::optional<QByteArray> PageWork::readPage(const QString &name, const QString &pagePath, FileKind kind,
                                             FileIdentity &identity)
{
    if (kind == FileKind::Missing) {
        m_log.tell({AnalysisMessages::pageMissing(name), {}, Buttons::Ok, Icon::Information, Answer::Ok});
        m_log.appendLog(AnalysisMessages::missingPageSkipped());
        return std::nullopt;
    }
    if (kind != FileKind::Regular) {
        m_log.tell({AnalysisMessages::pageNotAFile(name, fileKindWords(kind)), {}, Buttons::Ok, Icon::Information,
                    Answer::Ok});
        m_log.appendLog(AnalysisMessages::notAFileSkipped());
        return std::nullopt;
    }
    Result<QByteArray> bytes = readRegularFile(pagePath, identity);
    if (bytes.failed()) {
        m_log.appendLog(AnalysisMessages::unreadable(bytes.error()));
        return std::nullopt;
    }
    return std::move(bytes.value());
}

} // namespace sorvane
