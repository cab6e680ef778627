// The file-writing module on Windows: the same guarantees as on Unix with the system's own calls.
// A temporary is created beside its target with a unique name (CREATE_NEW), written and flushed
// (FlushFileBuffers), then renamed over the target with MoveFileExW and MOVEFILE_WRITE_THROUGH,
// which is atomic on one volume: the target is its old bytes or its new ones. ReplaceFileW is
// not used, since a failure half-way can leave the target gone with the new file still under
// its temporary name. A link at the target is itself replaced, never written through.
#include "FileWriter.h"
#include "WindowsFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <io.h>
#include <windows.h>

namespace sorvane {

namespace {

using windows::extendedPath;
using windows::lastErrno;

QString folderOf(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

FILETIME fileTimeOf(const timespec &time)
{
    constexpr quint64 TicksTo1970 = 116444736000000000ULL;
    const quint64 ticks = quint64(qint64(time.tv_sec) * 10000000 + time.tv_nsec / 100 + qint64(TicksTo1970));
    return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}

timespec timeOf(const FILETIME &time)
{
    constexpr quint64 TicksTo1970 = 116444736000000000ULL;
    const qint64 sinceEpoch = qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) - qint64(TicksTo1970);
    timespec result{};
    result.tv_sec = time_t(sinceEpoch / 10000000);
    result.tv_nsec = long((sinceEpoch % 10000000) * 100);
    return result;
}

Status writeAllTo(HANDLE file, const QByteArray &data, const QString &path)
{
    const char *at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(file, at, DWORD(std::min<qsizetype>(left, 1 << 30)), &written, nullptr))
            return Unexpected(FileError{path, lastErrno()});
        if (written == 0)
            return Unexpected(FileError{path, EIO});
        at += written;
        left -= written;
    }
    return {};
}

// Six letters or digits, as the Unix writer's temporaries have.
QString temporaryName(const QString &folder)
{
    static const char16_t Letters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = QDir::toNativeSeparators(folder);
    if (!name.endsWith(u'\\'))
        name += u'\\';
    name += u".sv-";
    for (int i = 0; i < 6; ++i)
        name += QChar(Letters[QRandomGenerator::system()->bounded(62)]);
    return name;
}

// The attributes that a replaced file passes on to its rewrite (read-only is not one: such a
// file is refused, as Windows refuses to rename over it).
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                               | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The temporary's name.
Result<QString> writeTemporary(const FileWrite &write, bool flush)
{
    const QString folder = folderOf(write.path);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name = temporaryName(folder);
        const std::wstring native = extendedPath(name);
        const HANDLE file = CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return Unexpected(FileError{write.path, windows::errnoOf(error)});
        }
        Status written = writeAllTo(file, write.data, write.path);
        if (written.ok() && write.stamp) {
            const FILETIME accessed = fileTimeOf(write.stamp->accessed);
            const FILETIME modified = fileTimeOf(write.stamp->modified);
            SetFileTime(file, nullptr, &accessed, &modified);
        }
        if (written.ok() && flush && !FlushFileBuffers(file))
            written = Unexpected(FileError{write.path, lastErrno()});
        if (!CloseHandle(file) && written.ok())
            written = Unexpected(FileError{write.path, lastErrno()});
        if (written.ok()) {
            const DWORD old = GetFileAttributesW(extendedPath(write.path).c_str());
            if (old != INVALID_FILE_ATTRIBUTES && !(old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                && (old & KeptAttributes & ~FILE_ATTRIBUTE_ARCHIVE))
                SetFileAttributesW(native.c_str(), (old & KeptAttributes) | FILE_ATTRIBUTE_ARCHIVE);
            return name;
        }
        DeleteFileW(native.c_str());
        return written.failure();
    }
    return Unexpected(FileError{write.path, EEXIST});
}

int placeTemporary(const QString &temporary, const QString &target, bool keepExisting)
{
    const std::wstring from = extendedPath(temporary);
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (keepExisting ? 0 : MOVEFILE_REPLACE_EXISTING);
    if (MoveFileExW(from.c_str(), extendedPath(target).c_str(), flags))
        return 0;
    const int error = lastErrno();
    DeleteFileW(from.c_str());
    return error;
}

// A staged temporary is flushed when the commit comes; Windows has no flush of a whole volume
// that a program without administrator rights may call.
int flushFile(const QString &path)
{
    const HANDLE file = CreateFileW(extendedPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastErrno();
    const int error = FlushFileBuffers(file) ? 0 : lastErrno();
    CloseHandle(file);
    return error;
}

std::atomic<int> flushes{0};

} // namespace

std::optional<FileStamp> stampOf(const QString &path)
{
    const HANDLE file = CreateFileW(extendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool read = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!read)
        return std::nullopt;
    const unsigned mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return FileStamp{mode, timeOf(info.ftLastAccessTime), timeOf(info.ftLastWriteTime)};
}

Status writeAll(int fd, const QByteArray &data, const QString &path)
{
    const char *at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const int written = ::_write(fd, at, unsigned(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0)
            return Unexpected(lastFileError(path));
        if (written == 0)
            return Unexpected(FileError{path, EIO});
        at += written;
        left -= written;
    }
    return {};
}

Status writeFileWhole(const FileWrite &write)
{
    const Result<QString> temporary = writeTemporary(write, true);
    if (temporary.failed())
        return temporary.failure();
    if (const int error = placeTemporary(*temporary, write.path, write.keepExisting))
        return Unexpected(FileError{write.path, error});
    return {};
}

Status writeTemporaryFile(const FileWrite &write, QString &temporary)
{
    const Result<QString> written = writeTemporary(write, false);
    if (written.failed())
        return written.failure();
    temporary = *written;
    return {};
}

// The flush before the renames writes the bytes; nothing is started early here.
void setWritebackWhileWriting(bool)
{
}

void removeTemporaryFile(const QString &temporary)
{
    DeleteFileW(extendedPath(temporary).c_str());
}

// The handle is kept in m_fd, as FolderLockWin.cpp keeps its own: a kernel handle survives being
// truncated to 32 bits and sign-extended back. m_name holds the temporary's name in UTF-8.
TemporaryWriter::TemporaryWriter(const QString &target)
    : m_target(target)
{
    const QString folder = folderOf(target);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name = temporaryName(folder);
        const HANDLE file = CreateFileW(extendedPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_fd = int(reinterpret_cast<intptr_t>(file));
            m_name = name.toUtf8();
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            m_failure = Unexpected(FileError{target, windows::errnoOf(error)});
            return;
        }
    }
    m_failure = Unexpected(FileError{target, EEXIST});
}

TemporaryWriter::~TemporaryWriter()
{
    if (m_fd != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(intptr_t(m_fd)));
        removeTemporaryFile(QString::fromUtf8(m_name));
    }
}

void TemporaryWriter::append(QByteArrayView data)
{
    // Pieces are gathered so that a page of small tags is not written a tag at a time.
    constexpr qsizetype Gathered = 1 << 16;
    if (m_failure.failed())
        return;
    if (m_buffer.size() + data.size() > Gathered)
        flush();
    if (data.size() > Gathered)
        m_failure = writeAllTo(reinterpret_cast<HANDLE>(intptr_t(m_fd)), QByteArray::fromRawData(data.data(), data.size()),
                               m_target);
    else
        m_buffer.append(data);
}

void TemporaryWriter::flush()
{
    if (m_failure.ok() && !m_buffer.isEmpty())
        m_failure = writeAllTo(reinterpret_cast<HANDLE>(intptr_t(m_fd)), m_buffer, m_target);
    m_buffer.clear();
}

Status TemporaryWriter::finish(const std::optional<FileStamp> &stamp, QString &temporary)
{
    flush();
    if (m_fd != -1) {
        const HANDLE file = reinterpret_cast<HANDLE>(intptr_t(m_fd));
        if (m_failure.ok() && stamp) {
            const FILETIME accessed = fileTimeOf(stamp->accessed);
            const FILETIME modified = fileTimeOf(stamp->modified);
            SetFileTime(file, nullptr, &accessed, &modified);
        }
        if (!CloseHandle(file) && m_failure.ok())
            m_failure = Unexpected(FileError{m_target, lastErrno()});
        m_fd = -1;
        if (m_failure.failed())
            removeTemporaryFile(QString::fromUtf8(m_name));
    }
    if (m_failure.failed())
        return m_failure;
    temporary = QString::fromUtf8(m_name);
    return {};
}

bool isTemporaryName(const QByteArray &fileName)
{
    if (fileName.size() != 10 || !fileName.startsWith(".sv-"))
        return false;
    return std::all_of(fileName.begin() + 4, fileName.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

int removeLeftTemporaries(const QString &folder)
{
    QString pattern = QDir::toNativeSeparators(folder);
    if (!pattern.endsWith(u'\\'))
        pattern += u'\\';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(extendedPath(pattern + u".sv-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int removed = 0;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            || !isTemporaryName(name.toUtf8()))
            continue;
        if (DeleteFileW(extendedPath(pattern + name).c_str()))
            ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

StagedWrites::~StagedWrites()
{
    for (const Staged &staged : std::as_const(m_staged)) {
        if (!staged.discarded)
            removeTemporaryFile(staged.temporary);
    }
}

void StagedWrites::discard(qsizetype index)
{
    Staged &staged = m_staged[index];
    if (!staged.discarded)
        removeTemporaryFile(staged.temporary);
    staged.discarded = true;
}

Status StagedWrites::stage(const FileWrite &write)
{
    QString temporary;
    if (Status failure = writeTemporaryFile(write, temporary); failure.failed())
        return failure;
    adopt(temporary, write.path, write.keepExisting);
    return {};
}

void StagedWrites::adopt(const QString &temporary, const QString &target, bool keepExisting)
{
    m_staged.append({temporary, target, keepExisting});
}

void StagedWrites::waitForReplacedFilesClosed()
{
    // Nothing is held open past a rename on Windows.
}

int StagedWrites::flushesSoFar()
{
    return flushes.load(std::memory_order_relaxed);
}

QList<StagedWrites::Failure> StagedWrites::commit()
{
    QList<Failure> failures;
    // Every file's bytes are on disk before any of them takes its name; if they cannot be, none does.
    int flushError = 0;
    for (const Staged &staged : std::as_const(m_staged)) {
        if (staged.discarded)
            continue;
        flushes.fetch_add(1, std::memory_order_relaxed);
        if (const int error = flushFile(staged.temporary)) {
            flushError = error;
            break;
        }
    }
    if (flushError) {
        for (qsizetype i = 0; i < m_staged.size(); ++i) {
            if (m_staged.at(i).discarded)
                continue;
            failures.append({i, FileError{m_staged.at(i).target, flushError}});
            removeTemporaryFile(m_staged.at(i).temporary);
        }
        m_staged.clear();
        return failures;
    }
    // MOVEFILE_WRITE_THROUGH returns once the new name is on disk: no folder flush follows.
    for (qsizetype i = 0; i < m_staged.size(); ++i) {
        const Staged &staged = m_staged.at(i);
        if (staged.discarded)
            continue;
        if (const int error = placeTemporary(staged.temporary, staged.target, staged.keepExisting))
            failures.append({i, FileError{staged.target, error}});
    }
    m_staged.clear();
    return failures;
}

} // namespace sorvane
