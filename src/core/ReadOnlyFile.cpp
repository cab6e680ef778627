#include "ReadOnlyFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvane {

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking so that a FIFO cannot hang the probe; it has no effect on plain files.
    m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd >= 0) {
        m_state = State::Open;
        return;
    }
    struct stat st;
    m_state = ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) ? State::Unreadable : State::Missing;
#else
    m_file.setFileName(path);
    if (!QFileInfo(path).isFile())
        m_state = State::Missing;
    else if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        m_state = State::Unreadable;
    else
        m_state = State::Open;
#endif
}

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
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(m_fd, data + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && done == 0)
            return -1;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
#else
    return m_file.seek(offset) ? m_file.read(data, count) : -1;
#endif
}

} // namespace sorvane
