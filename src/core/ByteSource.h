#pragma once

#include "ReadOnlyFile.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace sorvane {

// Positioned reads of one file, a window at a time, so that a reader costs a read or two. The
// file's length is learnt from the first short read. Nothing is ever handed out past the end.
class ByteSource
{
public:
    static constexpr std::int64_t WindowSize = 4096;

    ByteSource(ReadOnlyFile &file, std::int64_t firstWindow);

    // Nothing could be read at the start: an empty file, or a folder.
    bool isEmpty() const { return m_start == 0 && m_filled <= 0; }
    // The first read failed: the path is no file that can be read (a folder, say).
    bool unreadable() const { return m_failed; }

    // The bytes [offset, offset + count), count at most WindowSize, or nothing when the file
    // ends before them.
    const uint8_t *at(std::int64_t offset, std::int64_t count);

    // The file is known to end exactly at offset.
    bool endsAt(std::int64_t offset);

    // Up to count bytes from offset for readers that need more than a window at once; fewer at
    // the end of the file.
    std::string read(std::int64_t offset, std::int64_t count);

private:
    void fill(std::int64_t offset, std::int64_t count);

    ReadOnlyFile &m_file;
    std::int64_t m_start = 0;
    std::int64_t m_filled = 0;
    std::int64_t m_end = std::numeric_limits<std::int64_t>::max();
    bool m_failed = false;
    std::array<uint8_t, WindowSize> m_window;
};

} // namespace sorvane
