#include "FileWriter.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {

namespace {

QString folderOf(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// The process's umask, read without changing it (changing it would race other threads).
mode_t currentUmask()
{
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:"))
                    return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
            }
        }
        return mode_t(022);
    }();
    return mask;
}

int closeChecked(int fd)
{
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// A temporary is flushed with the others before it takes its name; handing its bytes to the disk
// now lets that flush find most of them written while the run was still working.
std::atomic<bool> writebackWhileWriting{false};

void startWriteback(int fd)
{
#ifdef __linux__
    if (writebackWhileWriting.load(std::memory_order_relaxed))
        (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

// Gives the temporary file the permissions, owner and times the finished file should have.
void stampTemporary(int fd, const FileWrite &write)
{
    struct stat old;
    const bool replacesFile = ::lstat(nativeName(write.path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    mode_t mode = 0666 & ~currentUmask();
    if (write.stamp) {
        mode = mode_t(write.stamp->mode & 07777);
    } else if (replacesFile) {
        mode = old.st_mode & 07777;
        // Only possible for root; a file of another user stays theirs.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    ::fchmod(fd, mode);
    if (write.stamp) {
        const timespec times[2] = {write.stamp->accessed, write.stamp->modified};
        ::futimens(fd, times);
    }
}

// The temporary's name. A short name keeps a target of up to 255 bytes replaceable.
Result<QString> writeTemporary(const FileWrite &write, bool flush)
{
    QByteArray name = nativeName(folderOf(write.path)) + "/.sv-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return Unexpected(lastFileError(write.path));
    Status written = writeAll(fd, write.data, write.path);
    if (written.ok()) {
        stampTemporary(fd, write);
        if (flush && ::fsync(fd) != 0)
            written = Unexpected(lastFileError(write.path));
        else if (!flush)
            startWriteback(fd);
    }
    const int closed = closeChecked(fd);
    if (written.ok() && closed)
        written = Unexpected(FileError{write.path, closed});
    if (written.failed()) {
        ::unlink(name.constData());
        return written.failure();
    }
    return nameFromNative(name);
}

int placeTemporary(const QString &temporary, const QString &target, bool keepExisting)
{
    const QByteArray from = nativeName(temporary);
    const QByteArray to = nativeName(target);
    int result = 0;
    if (!keepExisting) {
        result = ::rename(from.constData(), to.constData());
    } else {
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // Filesystems without the flag still refuse a hard link over an existing name.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            result = ::link(from.constData(), to.constData());
            if (result == 0)
                ::unlink(from.constData());
        }
    }
    if (result == 0)
        return 0;
    const int error = errno;
    ::unlink(from.constData());
    return error;
}

int syncFolder(const QString &folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

std::atomic<int> flushes{0};

// Enough to keep the folders' locks busy, few enough not to crowd the disk.
constexpr size_t PlacingThreads = 8;

// One flush per filesystem writes out every file staged on it; 0, or the first errno.
int syncFilesystems(const QSet<QString> &folders)
{
    QSet<dev_t> done;
    int error = 0;
    for (const QString &folder : folders) {
        const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = error ? error : errno;
            continue;
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && !done.contains(st.st_dev)) {
            done.insert(st.st_dev);
            flushes.fetch_add(1, std::memory_order_relaxed);
            if (::syncfs(fd) != 0)
                error = error ? error : errno;
        }
        ::close(fd);
    }
    return error;
}

// The threads still closing replaced files.
std::mutex closingLock;
std::condition_variable closingDone;
int closingThreads = 0;

// Closes the files on a few threads of their own.
void letGo(const std::vector<int> &files)
{
    // Nothing waits for them: the files are gone from every folder already, and closing them
    // only frees their blocks, which goes on beside the rest of the run (or its end).
    const size_t threads = std::min<size_t>(8, files.size() / 16 + 1);
    for (size_t t = 0; t < threads && t < files.size(); ++t) {
        std::vector<int> share;
        for (size_t i = t; i < files.size(); i += threads)
            share.push_back(files[i]);
        {
            const std::lock_guard<std::mutex> lock(closingLock);
            ++closingThreads;
        }
        std::thread([share = std::move(share)] {
            for (const int fd : share)
                ::close(fd);
            const std::lock_guard<std::mutex> lock(closingLock);
            if (--closingThreads == 0)
                closingDone.notify_all();
        }).detach();
    }
}

} // namespace

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat st;
    if (::stat(nativeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{unsigned(st.st_mode & 07777), st.st_atim, st.st_mtim};
}

Status writeAll(int fd, const QByteArray &data, const QString &path)
{
    const char *at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Unexpected(lastFileError(path));
        }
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
    // The rename is only lasting once the folder is on disk too.
    syncFolder(folderOf(write.path));
    return {};
}

StagedWrites::~StagedWrites()
{
    for (const Staged &staged : std::as_const(m_staged)) {
        if (!staged.discarded)
            ::unlink(nativeName(staged.temporary).constData());
    }
}

void StagedWrites::discard(qsizetype index)
{
    Staged &staged = m_staged[index];
    if (!staged.discarded)
        ::unlink(nativeName(staged.temporary).constData());
    staged.discarded = true;
}

Status writeTemporaryFile(const FileWrite &write, QString &temporary)
{
    const Result<QString> written = writeTemporary(write, false);
    if (written.failed())
        return written.failure();
    temporary = *written;
    return {};
}

void setWritebackWhileWriting(bool on)
{
    writebackWhileWriting.store(on, std::memory_order_relaxed);
}

void removeTemporaryFile(const QString &temporary)
{
    ::unlink(nativeName(temporary).constData());
}

TemporaryWriter::TemporaryWriter(const QString &target)
    : m_target(target)
    , m_name(nativeName(folderOf(target)) + "/.sv-XXXXXX")
{
    m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
    if (m_fd < 0)
        m_failure = Unexpected(lastFileError(target));
}

TemporaryWriter::~TemporaryWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_name.constData());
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
        m_failure = writeAll(m_fd, QByteArray::fromRawData(data.data(), data.size()), m_target);
    else
        m_buffer.append(data);
}

void TemporaryWriter::flush()
{
    if (m_failure.ok() && !m_buffer.isEmpty())
        m_failure = writeAll(m_fd, m_buffer, m_target);
    m_buffer.clear();
}

Status TemporaryWriter::finish(const std::optional<FileStamp> &stamp, QString &temporary)
{
    flush();
    if (m_failure.ok()) {
        stampTemporary(m_fd, {m_target, {}, stamp, false});
        startWriteback(m_fd);
    }
    if (m_fd >= 0) {
        const int closed = closeChecked(m_fd);
        m_fd = -1;
        if (m_failure.ok() && closed)
            m_failure = Unexpected(FileError{m_target, closed});
        if (m_failure.failed())
            ::unlink(m_name.constData());
    }
    if (m_failure.failed())
        return m_failure;
    temporary = nameFromNative(m_name);
    return {};
}

bool isTemporaryName(const QByteArray &fileName)
{
    if (fileName.size() != 10 || !fileName.startsWith(".sv-"))
        return false;
    // mkostemp() fills the six places from these.
    return std::all_of(fileName.begin() + 4, fileName.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

int removeLeftTemporaries(const QString &folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR *listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(listing)) {
        if (!isTemporaryName(QByteArray(entry->d_name)))
            continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && ::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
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
    std::unique_lock<std::mutex> lock(closingLock);
    closingDone.wait(lock, [] { return closingThreads == 0; });
}

int StagedWrites::flushesSoFar()
{
    return flushes.load(std::memory_order_relaxed);
}

QList<StagedWrites::Failure> StagedWrites::commit()
{
    QSet<QString> folders;
    for (const Staged &staged : std::as_const(m_staged))
        folders.insert(folderOf(staged.target));
    QList<Failure> failures;
    // Every file's bytes are on disk before any of them takes its name; if they cannot be, none does.
    if (const int error = syncFilesystems(folders)) {
        for (qsizetype i = 0; i < m_staged.size(); ++i) {
            if (m_staged.at(i).discarded)
                continue;
            failures.append({i, FileError{m_staged.at(i).target, error}});
            ::unlink(nativeName(m_staged.at(i).temporary).constData());
        }
        m_staged.clear();
        return failures;
    }
    // A rename locks its folder: the folders are placed side by side, each on one thread.
    QHash<QString, size_t> groupOf;
    std::vector<std::vector<qsizetype>> groups;
    for (qsizetype i = 0; i < m_staged.size(); ++i) {
        if (m_staged.at(i).discarded)
            continue;
        const QString folder = folderOf(m_staged.at(i).target);
        auto at = groupOf.constFind(folder);
        if (at == groupOf.cend()) {
            at = groupOf.insert(folder, groups.size());
            groups.emplace_back();
        }
        groups[*at].push_back(i);
    }
    struct Placing {
        QList<Failure> failures;
        QList<qsizetype> placed;
        std::vector<int> replaced;
    };
    const size_t threads = std::min<size_t>(PlacingThreads, groups.size());
    std::vector<Placing> placings(std::max<size_t>(threads, 1));
    const auto place = [&](size_t share) {
        Placing &placing = placings[share];
        for (size_t g = share; g < groups.size(); g += placings.size()) {
            for (const qsizetype i : groups[g]) {
                const Staged &staged = m_staged.at(i);
                // The file a rename replaces is held open, so that freeing its blocks, which can
                // take the filesystem a while, waits for the renames and is done on a few threads
                // at once.
                const int held = ::open(nativeName(staged.target).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
                if (const int error = placeTemporary(staged.temporary, staged.target, staged.keepExisting))
                    placing.failures.append({i, FileError{staged.target, error}});
                else
                    placing.placed.append(i);
                if (held >= 0)
                    placing.replaced.push_back(held);
            }
        }
    };
    if (placings.size() == 1) {
        place(0);
    } else {
        std::vector<std::thread> helpers;
        for (size_t t = 1; t < placings.size(); ++t)
            helpers.emplace_back(place, t);
        place(0);
        for (std::thread &helper : helpers)
            helper.join();
    }
    QList<qsizetype> placed;
    std::vector<int> replaced;
    for (Placing &placing : placings) {
        failures += placing.failures;
        placed += placing.placed;
        replaced.insert(replaced.end(), placing.replaced.begin(), placing.replaced.end());
    }
    // Reported in the order the files were staged, whichever thread placed them.
    std::sort(failures.begin(), failures.end(), [](const Failure &a, const Failure &b) { return a.index < b.index; });
    std::sort(placed.begin(), placed.end());
    letGo(replaced);
    // A file whose new name is not known to be on disk is not reported as written.
    if (const int error = syncFilesystems(folders)) {
        for (const qsizetype i : std::as_const(placed))
            failures.append({i, FileError{m_staged.at(i).target, error}});
    }
    m_staged.clear();
    return failures;
}

} // namespace sorvane
