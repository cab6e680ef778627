#include "FileSystem.h"

#include "Paths.h"

#include <QFile>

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
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Unexpected(lastFileError(path));
    }
    struct stat st;
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (error) {
        ::close(fd);
        return Unexpected(FileError{path, error});
    }
    identity = {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                qint64(st.st_mtim.tv_nsec)};
    // Read by hand: a file device would ask the size and the position again, three calls a page.
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    int readError = 0;
    while (true) {
        char probe;
        char *const into = got < bytes.size() ? bytes.data() + got : &probe;
        const ssize_t n = ::read(fd, into, got < bytes.size() ? size_t(bytes.size() - got) : 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError = EIO;
        else if (n > 0 && got >= bytes.size())
            readError = EIO; // grown since it was measured
        if (n <= 0 || readError)
            break;
        got += n;
    }
    ::close(fd);
    if (readError || got != bytes.size())
        return Unexpected(FileError{path, EIO});
    return bytes;
}

} // namespace sorvane
