/*
 * Gives image readers such as readBmp positioned access to one file through a cached window. at()
 * refills the window when a request lies outside it, while read() then goes to the file directly
 * and leaves the window alone. A short read by either lowers m_end, which later calls check first.
 */
#include "ByteSource.h"

#include <algorithm>

namespace sorvane {

ByteSource::ByteSource(ReadOnlyFile &file, std::int64_t firstWindow)
    : m_file(file)
{
    fill(0, std::min(firstWindow, WindowSize));
}

// The pointer leads into the single window, so the next refill overwrites the bytes it shows.
const uint8_t *ByteSource::at(std::int64_t offset, std::int64_t count)
{
    // Subtracting from m_end, not adding to offset, avoids an overflow while m_end is still the
    // largest int64.
    if (offset < 0 || count < 0 || count > WindowSize || offset > m_end - count)
        return nullptr;
    if (offset < m_start || offset + count > m_start + m_filled) {
        fill(offset, WindowSize);
        if (m_filled < count)
            return nullptr;
    }
    return m_window.data() + (offset - m_start);
}

bool ByteSource::endsAt(std::int64_t offset)
{
    if (offset < m_end)
        at(offset, 1);
    return offset == m_end;
}

std::string ByteSource::read(std::int64_t offset, std::int64_t count)
{
    if (offset < 0 || count <= 0 || offset >= m_end)
        return {};
    count = std::min(count, m_end - offset);
    if (offset >= m_start && offset + count <= m_start + m_filled)
        return std::string(reinterpret_cast<const char *>(m_window.data() + (offset - m_start)), size_t(count));
    std::string bytes(size_t(count), '\0');
    const std::int64_t got = m_file.readAt(offset, bytes.data(), count);
    bytes.resize(size_t(std::max<std::int64_t>(got, 0)));
    if (got < count)
        m_end = std::min(m_end, offset + std::int64_t(bytes.size()));
    return bytes;
}

void ByteSource::fill(std::int64_t offset, std::int64_t count)
{
    const std::int64_t got = m_file.readAt(offset, reinterpret_cast<char *>(m_window.data()), count);
    // A failure past offset 0 only lowers m_end, as the end of the file would.
    m_failed = m_failed || (got < 0 && offset == 0);
    m_start = offset;
    m_filled = std::max<std::int64_t>(got, 0);
    if (got < count)
        m_end = std::min(m_end, offset + m_filled);
}

} // namespace sorvane
