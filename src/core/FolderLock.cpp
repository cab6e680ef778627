#include "FolderLock.h"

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
    , m_error(other.m_error)
{
}

FolderLock &FolderLock::operator=(FolderLock &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_state = other.m_state;
        m_error = other.m_error;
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
    const QByteArray path = kind == Kind::LockFile ? QFile::encodeName(folder) + '/' + LockFileName
                                                   : QFile::encodeName(folder);
    lock.m_fd = kind == Kind::LockFile ? ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666)
                                       : ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock.m_fd < 0) {
        lock.m_error = errno;
        return lock;
    }
    while (::flock(lock.m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        lock.m_error = errno;
        lock.m_state = errno == EWOULDBLOCK ? State::Busy : State::Failed;
        ::close(std::exchange(lock.m_fd, -1));
        return lock;
    }
    lock.m_state = State::Held;
    return lock;
}

} // namespace sorvane
