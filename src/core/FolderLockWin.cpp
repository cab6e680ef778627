// Folder locks on Windows. An output folder is locked through its lock file with LockFileEx; a
// folder itself cannot be locked that way, so a folder of pages is locked through a named kernel
// object derived from the folder's identity (its volume and file index), which the system drops
// with the process as it drops a lock. The handle is kept in m_fd: Windows guarantees that a
// kernel handle survives being truncated to 32 bits and sign-extended back.
#include "FolderLock.h"
#include "WindowsFiles.h"

#include <QDir>

#include <cerrno>
#include <utility>
#include <windows.h>

namespace sorvane {

namespace {

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}

int fdOf(HANDLE handle)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

void closeHandle(int &fd)
{
    if (fd != -1)
        CloseHandle(handleOf(std::exchange(fd, -1)));
}

} // namespace

FolderLock::FolderLock(FolderLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_state(other.m_state)
    , m_status(std::move(other.m_status))
{
}

FolderLock &FolderLock::operator=(FolderLock &&other) noexcept
{
    if (this != &other) {
        closeHandle(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_state = other.m_state;
        m_status = std::move(other.m_status);
    }
    return *this;
}

FolderLock::~FolderLock()
{
    closeHandle(m_fd);
}

FolderLock FolderLock::tryTake(const QString &folder, Kind kind)
{
    FolderLock lock;
    if (kind == Kind::LockFile) {
        // FILE_FLAG_OPEN_REPARSE_POINT: a link in the lock file's place is not followed.
        const QString path = QDir::toNativeSeparators(folder) + u'\\' + QLatin1String(LockFileName);
        const HANDLE file = CreateFileW(windows::extendedPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            lock.m_status = Unexpected(FileError{folder, windows::lastErrno()});
            return lock;
        }
        OVERLAPPED whole{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            lock.m_state = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? State::Busy : State::Failed;
            lock.m_status = Unexpected(
                FileError{folder, lock.m_state == State::Busy ? EWOULDBLOCK : windows::errnoOf(error)});
            return lock;
        }
        lock.m_fd = fdOf(file);
        lock.m_state = State::Held;
        return lock;
    }

    const HANDLE dir = CreateFileW(windows::extendedPath(folder).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) {
        lock.m_status = Unexpected(FileError{folder, windows::lastErrno()});
        return lock;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(dir, &info);
    const int error = known ? 0 : windows::lastErrno();
    CloseHandle(dir);
    if (!known) {
        lock.m_status = Unexpected(FileError{folder, error});
        return lock;
    }
    const QString name = QStringLiteral("Local\\sorvane-folder-%1-%2-%3")
                             .arg(info.dwVolumeSerialNumber, 8, 16, QLatin1Char('0'))
                             .arg(info.nFileIndexHigh, 8, 16, QLatin1Char('0'))
                             .arg(info.nFileIndexLow, 8, 16, QLatin1Char('0'));
    const HANDLE object = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(name.utf16()));
    if (!object) {
        lock.m_status = Unexpected(FileError{folder, windows::lastErrno()});
        return lock;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(object);
        lock.m_state = State::Busy;
        lock.m_status = Unexpected(FileError{folder, EWOULDBLOCK});
        return lock;
    }
    lock.m_fd = fdOf(object);
    lock.m_state = State::Held;
    return lock;
}

} // namespace sorvane
