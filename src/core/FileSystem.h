#pragma once

#include "FileErrors.h"
#include "Result.h"

#include <QByteArray>
#include <QString>

#include <ctime>
#include <optional>

namespace sorvane {

// The few questions to the file system that Unix and Windows answer with calls of their own;
// FileSystemPosix.cpp and FileSystemWin.cpp answer them, the build picks one.

// What is at a path, its size and when it last changed (zeros when Missing).
struct PathStat {
    FileKind kind = FileKind::Missing;
    qint64 size = 0;
    timespec modified{};
};

// With followLinks clear, a link is Other and its own time is given, never its target's.
PathStat statPath(const QString &path, bool followLinks);

// Which file, of which size and time, a page was read from: a second read that finds another
// identity read another file or a file changed in between.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileIdentity &) const = default;
};

// Reads a whole regular file; a FIFO or a device opened by mistake must not hold the run. A
// failure carries its FileError; `identity` is set once the file is open.
Result<QByteArray> readRegularFile(const QString &path, FileIdentity &identity);

#ifndef _WIN32
// The bytes of an open file from where it stands to its end, with room for `expected` made at
// once: a file device would ask the size and the position again, three calls a file. Nothing
// on a failed read (errno says why).
std::optional<QByteArray> readToEnd(int fd, qint64 expected);
#endif

} // namespace sorvane
