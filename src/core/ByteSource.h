#pragma once

#include "ReadOnlyFile.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <limits>

namespace sorvane {

// Positioned reads of one file, a window at a time, so that a reader costs a read or two. The
// file's length is learnt from the first short read. Nothing is ever handed out past the end.
class ByteSource
{
public:
    static constexpr qint64 WindowSize = 4096;

    ByteSource(ReadOnlyFile &file, qint64 firstWindow);

    // Nothing could be read at the start: an empty file, or a folder.
    bool isEmpty() const { return m_start == 0 && m_filled <= 0; }
    // The first read failed: the path is no file that can be read (a folder, say).
    bool unreadable() const { return m_failed; }

    // The bytes [offset, offset + count), count at most WindowSize, or nothing when the file
    // ends before them.
    const uint8_t *at(qint64 offset, qint64 count);

    // The file is known to end exactly at offset.
    bool endsAt(qint64 offset);

    // Up to count bytes from offset for readers that need more than a window at once; fewer at
    // the end of the file.
    QByteArray read(qint64 offset, qint64 count);

private:
    void fill(qint64 offset, qint64 count);

    ReadOnlyFile &m_file;
    qint64 m_start = 0;
    qint64 m_filled = 0;
    qint64 m_end = std::numeric_limits<qint64>::max();
    bool m_failed = false;
    std::array<uint8_t, WindowSize> m_window;
};

} // namespace sorvane
