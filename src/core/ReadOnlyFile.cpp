#include "ReadOnlyFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvane {

ReadOnlyFile::ReadOnlyFile(const QString &path)
#ifdef Q_OS_UNIX
    : ReadOnlyFile(QFile::encodeName(path))
{
}
#else
{
    m_file.setFileName(path);
    if (!QFileInfo(path).isFile())
        m_state = State::Missing;
    else if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        m_state = State::Unreadable;
    else
        m_state = State::Open;
}
#endif

ReadOnlyFile::ReadOnlyFile(const QByteArray &encodedPath)
#ifdef Q_OS_UNIX
{
    // Non-blocking so that a FIFO cannot hang the probe; it has no effect on plain files.
    m_fd = ::open(encodedPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd >= 0) {
        m_state = State::Open;
        return;
    }
    struct stat st;
    m_state = ::stat(encodedPath.constData(), &st) == 0 && S_ISREG(st.st_mode) ? State::Unreadable : State::Missing;
}
#else
    // Windows names files in UTF-16; the command line hands them over in UTF-8.
    : ReadOnlyFile(QString::fromUtf8(encodedPath))
{
}
#endif

ReadOnlyFile::~ReadOnlyFile()
{
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

qint64 ReadOnlyFile::readAt(qint64 offset, char *data, qint64 count)
{
#ifdef Q_OS_UNIX
    // A plain file gives all it has in one read: a short read is its end, and asking again
    // only to be told so would cost every small image a second system call.
    ssize_t got;
    do {
        got = ::pread(m_fd, data, size_t(count), off_t(offset));
    } while (got < 0 && errno == EINTR);
    return got;
#else
    return m_file.seek(offset) ? m_file.read(data, count) : -1;
#endif
}

} // namespace sorvane
