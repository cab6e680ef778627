#include "ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {

ReadOnlyFile::ReadOnlyFile(const char *encodedPath)
{
    // Non-blocking so that a FIFO cannot hang the probe; it has no effect on plain files.
    m_fd = ::open(encodedPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd >= 0) {
        m_state = State::Open;
        return;
    }
    struct stat st;
    m_state = ::stat(encodedPath, &st) == 0 && S_ISREG(st.st_mode) ? State::Unreadable : State::Missing;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::int64_t ReadOnlyFile::readAt(std::int64_t offset, char *data, std::int64_t count)
{
    // A plain file gives all it has in one read: a short read is its end, and asking again
    // only to be told so would cost every small image a second system call.
    ssize_t got;
    do {
        got = ::pread(m_fd, data, size_t(count), off_t(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace sorvane
