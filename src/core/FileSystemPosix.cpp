/*
 * Answers the file system questions with POSIX calls. statPath() asks about a path by name, while
 * readRegularFile() opens the file first, judges it by its descriptor and takes its bytes through
 * readToEnd(). Kind, identity and content thus come from one open file, even when the path is
 * replaced meanwhile.
 */
#include "FileSystem.h"

#include "Paths.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {

namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    // A symbolic link seen by lstat() ends up here.
    return FileKind::Other;
}

} // namespace

PathStat statPath(const QString &path, bool followLinks)
{
    struct stat st;
    const QByteArray native = nativeName(path);
    if ((followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0)
        return {};
    return {kindOf(st.st_mode), qint64(st.st_size), st.st_mtim};
}

Result<QByteArray> readRegularFile(const QString &path, FileIdentity &identity)
{
    // Without O_NONBLOCK, opening a FIFO for reading would wait until a writer came.
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Unexpected(lastFileError(path));
    }
    struct stat st;
    // The error is saved before close(), which may change errno.
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (error) {
        ::close(fd);
        return Unexpected(FileError{path, error});
    }
    identity = {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                qint64(st.st_mtim.tv_nsec)};
    const std::optional<QByteArray> bytes = readToEnd(fd, qint64(st.st_size));
    ::close(fd);
    // Grown or shrunk since it was measured, or unreadable.
    if (!bytes || bytes->size() != st.st_size)
        return Unexpected(FileError{path, EIO});
    return *bytes;
}

std::optional<QByteArray> readToEnd(int fd, qint64 expected)
{
    // A byte more than expected, so that the read that finds the end needs no room of its own.
    QByteArray bytes(qsizetype(std::max<qint64>(expected, 0)) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (true) {
        // A read into no room would return 0 and pass for the end of the file. With 10 bytes
        // expected the buffer has 11: one read can bring 10, the next asks for 1 and gets 0, so
        // doubling is left to files longer than expected.
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

} // namespace sorvane
