/*
 * Takes an exclusive flock on a descriptor that the object then owns, so the lock is released by
 * closing it, in the destructor or when another lock is moved in. A descriptor of -1 means there
 * is nothing to close, which is what failed attempts and moved-from objects hold.
 */
#include "FolderLock.h"

#include "Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace sorvane {

FolderLock::FolderLock(FolderLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_state(other.m_state)
    , m_status(std::move(other.m_status))
{
}

FolderLock &FolderLock::operator=(FolderLock &&other) noexcept
{
    // Without this check a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_state = other.m_state;
        m_status = std::move(other.m_status);
    }
    return *this;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderLock FolderLock::tryTake(const QString &folder, Kind kind)
{
    FolderLock lock;
    const QByteArray path = kind == Kind::LockFile ? nativeName(folder) + '/' + LockFileName
                                                   : nativeName(folder);
    // O_NOFOLLOW makes the open fail on a symbolic link in the lock file's place; O_CLOEXEC keeps
    // an executed program from inheriting the descriptor and so prolonging the lock.
    lock.m_fd = kind == Kind::LockFile ? ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666)
                                       : ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock.m_fd < 0) {
        lock.m_status = Unexpected(lastFileError(folder));
        return lock;
    }
    while (::flock(lock.m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // Copied before the close below, which may change errno.
        const int error = errno;
        lock.m_status = Unexpected(FileError{folder, error});
        lock.m_state = error == EWOULDBLOCK ? State::Busy : State::Failed;
        ::close(std::exchange(lock.m_fd, -1));
        return lock;
    }
    lock.m_state = State::Held;
    return lock;
}

} // namespace sorvane
