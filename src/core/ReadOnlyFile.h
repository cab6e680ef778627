#pragma once

#include <cstdint>

#ifdef _WIN32
#include <QFile>
#endif

class QString;

namespace sorvane {

// One file open for positioned reads. Probing thousands of files is dominated by system calls,
// so on Unix a probe is one open, a pread or two and a close: the first read also tells an empty
// file (nothing read) and a folder (EISDIR) apart, with no stat. On Unix the file needs no Qt but
// for the QString constructor, which the probe without Qt never calls.
class ReadOnlyFile
{
public:
    enum class State { Open, Missing, Unreadable };

    explicit ReadOnlyFile(const QString &path);
    // A path in the file system's own bytes (QFile::encodeName; UTF-8 on Windows).
    explicit ReadOnlyFile(const char *encodedPath);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    State state() const { return m_state; }

    // Bytes read, fewer at the end of the file; -1 when the path cannot be read as a file.
    std::int64_t readAt(std::int64_t offset, char *data, std::int64_t count);

private:
    State m_state = State::Missing;
#ifdef _WIN32
    QFile m_file;
#else
    int m_fd = -1;
#endif
};

} // namespace sorvane
