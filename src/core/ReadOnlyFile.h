#pragma once

#include <QFile>
#include <QString>

namespace sorvane {

// One file open for positioned reads. Probing thousands of files is dominated by system calls,
// so on Unix a probe is one open, a pread or two and a close: the first read also tells an empty
// file (nothing read) and a folder (EISDIR) apart, with no stat.
class ReadOnlyFile
{
public:
    enum class State { Open, Missing, Unreadable };

    explicit ReadOnlyFile(const QString &path);
    explicit ReadOnlyFile(const QByteArray &encodedPath);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    State state() const { return m_state; }

    // Bytes read, fewer at the end of the file; -1 when the path cannot be read as a file.
    qint64 readAt(qint64 offset, char *data, qint64 count);

private:
    State m_state = State::Missing;
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    QFile m_file;
#endif
};

} // namespace sorvane
