#include "ByteSource.h"

#include <algorithm>

namespace sorvane {

ByteSource::ByteSource(ReadOnlyFile &file, qint64 firstWindow)
    : m_file(file)
{
    fill(0, std::min(firstWindow, WindowSize));
}

const uint8_t *ByteSource::at(qint64 offset, qint64 count)
{
    if (offset < 0 || count < 0 || count > WindowSize || offset > m_end - count)
        return nullptr;
    if (offset < m_start || offset + count > m_start + m_filled) {
        fill(offset, WindowSize);
        if (m_filled < count)
            return nullptr;
    }
    return m_window.data() + (offset - m_start);
}

bool ByteSource::endsAt(qint64 offset)
{
    if (offset < m_end)
        at(offset, 1);
    return offset == m_end;
}

QByteArray ByteSource::read(qint64 offset, qint64 count)
{
    if (offset < 0 || count <= 0 || offset >= m_end)
        return {};
    count = std::min(count, m_end - offset);
    if (offset >= m_start && offset + count <= m_start + m_filled)
        return QByteArray(reinterpret_cast<const char *>(m_window.data() + (offset - m_start)), count);
    QByteArray bytes(count, Qt::Uninitialized);
    const qint64 got = m_file.readAt(offset, bytes.data(), count);
    bytes.truncate(std::max<qint64>(got, 0));
    if (got < count)
        m_end = std::min(m_end, offset + bytes.size());
    return bytes;
}

void ByteSource::fill(qint64 offset, qint64 count)
{
    const qint64 got = m_file.readAt(offset, reinterpret_cast<char *>(m_window.data()), count);
    m_failed = m_failed || (got < 0 && offset == 0);
    m_start = offset;
    m_filled = std::max<qint64>(got, 0);
    if (got < count)
        m_end = std::min(m_end, offset + m_filled);
}

} // namespace sorvane
