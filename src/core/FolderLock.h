#pragma once

#include "Result.h"

#include <QString>

namespace sorvane {

// A lock on a folder that a run writes, held by an open file for as long as the object lives, so
// that two runs of the program never write the same folder at once. It is an advisory `flock`:
// it binds runs of this program only, and the system drops it with the process, killed or not.
// An output folder is locked through a file in it, `.sorvane.lock` (left in place; an empty file
// that any later run reuses); a folder of pages through the folder itself, so that nothing is
// added to a site.
class FolderLock
{
public:
    enum class Kind { LockFile, Folder };
    enum class State { Held, Busy, Failed };

    static constexpr const char *LockFileName = ".sorvane.lock";

    FolderLock() = default;
    FolderLock(FolderLock &&other) noexcept;
    FolderLock &operator=(FolderLock &&other) noexcept;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock();

    // Takes the lock without waiting: Held, Busy when another process holds it, or Failed (the
    // folder cannot be opened or locked; status() says why).
    static FolderLock tryTake(const QString &folder, Kind kind);

    State state() const { return m_state; }
    // When not Held, a failure with the FileError of the call that failed: the folder tryTake
    // was given and the errno (EWOULDBLOCK when Busy).
    const Status &status() const { return m_status; }

private:
    int m_fd = -1;
    State m_state = State::Failed;
    Status m_status;
};

} // namespace sorvane
