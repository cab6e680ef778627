/*
 * Reads the record of kept originals from an output folder, changes it in memory and turns it back
 * into text, with the SHA-256 helpers its entries rely on. Loading is all or nothing: one
 * malformed line fails the whole record, with its path as the error. After that, lookups and
 * changes touch only the map, and changes set the dirty flag. serialized() returns the bytes to
 * store but leaves that flag set until markWritten() is called.
 */
#include "KeptOriginals.h"

#include "core/FileErrors.h"
#include "core/Paths.h"

#include <QCryptographicHash>
#include <QFile>

#include "core/FileSystem.h"

#include <cerrno>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvane {

namespace {

constexpr QByteArrayView Header = "sorvane-originals 1";
// Enough to know every rewrite a run of the program might have left over a page.
constexpr qsizetype KeptRewrites = 16;
// A record is some bytes a page; anything far larger is no record.
constexpr qint64 MaxRecordSize = 64 * 1024 * 1024;

// Upper-case hex is refused, since hashes are compared as bytes and toHex() writes lower case.
bool isHash(const QByteArray &text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

QByteArray contentHash(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::optional<std::pair<qint64, QByteArray>> fileHash(const QString &path)
{
#ifdef _WIN32
    // A link is not followed: its own entry says it is one.
    if (statPath(path, false).kind != FileKind::Regular)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return std::pair{file.size(), hash.result().toHex()};
#else
    // With O_NOFOLLOW the open itself fails when the last part of the path is a link.
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The type is checked on the open descriptor, so the file tested is the one read even if the
    // path is replaced meanwhile.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Counted from the bytes hashed, so that size and hash describe the same content.
    qint64 size = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer, got));
        size += got;
    }
    ::close(fd);
    return std::pair{size, hash.result().toHex()};
#endif
}

Result<KeptOriginals> KeptOriginals::load(const QString &outputFolder)
{
    KeptOriginals kept;
    const QString path = outputFolder + u'/' + QLatin1String(FileName);
    const PathStat st = statPath(path, true);
    if (st.kind == FileKind::Missing)
        return kept;
    // An oversized record is not read at all and fails like an unreadable one.
    const std::optional<QByteArray> bytes = st.size > MaxRecordSize ? std::nullopt : readFileBytes(path);
    if (!bytes)
        return Unexpected(path);
    const QList<QByteArray> lines = bytes->split('\n');
    if (lines.isEmpty() || lines.first() != Header)
        return Unexpected(path);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // serialized() ends each line with a line feed, so the split leaves an empty last piece.
        if (lines.at(i).isEmpty())
            continue;
        const QList<QByteArray> fields = lines.at(i).split('\t');
        bool sized = false;
        KeptOriginal original;
        // value() gives an empty field when the line is short, so the count can wait for the check
        // below.
        original.size = fields.value(1).toLongLong(&sized);
        original.hash = fields.value(2);
        original.placed = QDateTime::fromString(QString::fromLatin1(fields.value(3)), Qt::ISODate);
        if (fields.size() != 5 || fields.first().isEmpty() || !sized || !isHash(original.hash))
            return Unexpected(path);
        // An empty last field splits into one empty piece, which isHash() drops: no rewrites.
        for (const QByteArray &rewrite : fields.at(4).split(',')) {
            if (isHash(rewrite))
                original.rewrites.append(rewrite);
        }
        kept.m_entries.insert(nameFromNative(QByteArray::fromPercentEncoding(fields.first())), original);
    }
    return kept;
}

QByteArray KeptOriginals::serialized() const
{
    QByteArray text = Header.toByteArray() + '\n';
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // Percent-encoding turns a tab or line feed in a name into %09 or %0A, so no name can
        // break the fields or lines.
        text += nativeName(it.key()).toPercentEncoding() + '\t' + QByteArray::number(it->size) + '\t' + it->hash
              + '\t' + it->placed.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\t' + it->rewrites.join(',') + '\n';
    }
    return text;
}

const KeptOriginal *KeptOriginals::find(const QString &name) const
{
    // The pointer leads into the map, so it must not be kept across a change to the record.
    const auto it = m_entries.constFind(name);
    return it == m_entries.cend() ? nullptr : &*it;
}

void KeptOriginals::record(const QString &name, KeptOriginal original)
{
    m_entries.insert(name, std::move(original));
    m_dirty = true;
}

void KeptOriginals::addRewrite(const QString &name, const QByteArray &hash)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || it->rewrites.contains(hash))
        return;
    it->rewrites.append(hash);
    // A 17th hash pushes out the first, the oldest.
    if (it->rewrites.size() > KeptRewrites)
        it->rewrites.removeFirst();
    m_dirty = true;
}

void KeptOriginals::remove(const QString &name)
{
    // The removal stands first because || would skip it when the record is already dirty.
    m_dirty = m_entries.remove(name) > 0 || m_dirty;
}

} // namespace sorvane
