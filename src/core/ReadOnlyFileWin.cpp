#include "ReadOnlyFile.h"

#include <QFileInfo>
#include <QString>

namespace sorvane {

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    m_file.setFileName(path);
    if (!QFileInfo(path).isFile())
        m_state = State::Missing;
    else if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        m_state = State::Unreadable;
    else
        m_state = State::Open;
}

// Windows names files in UTF-16; the command line hands them over in UTF-8.
ReadOnlyFile::ReadOnlyFile(const char *encodedPath)
    : ReadOnlyFile(QString::fromUtf8(encodedPath))
{
}

ReadOnlyFile::~ReadOnlyFile() = default;

std::int64_t ReadOnlyFile::readAt(std::int64_t offset, char *data, std::int64_t count)
{
    return m_file.seek(offset) ? m_file.read(data, count) : -1;
}

} // namespace sorvane
