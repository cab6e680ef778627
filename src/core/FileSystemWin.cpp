/*
 * Answers the file system questions with Win32 calls and translates the results into the POSIX
 * terms the callers use: errno codes, timespec and device and inode numbers. Each path goes
 * through extendedPath() before it reaches the system, and each Win32 error that is reported goes
 * through errnoOf(). statPath() and readRegularFile() open a handle and judge the file by it;
 * statOwnEntry() asks by path instead, for a link itself or a file that cannot be opened for
 * sharing reasons.
 */
#include "FileSystem.h"
#include "WindowsFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <windows.h>

namespace sorvane {

namespace windows {

// Gives a path the prefix that lifts the usual length limit. "C:/site/a/../b.html" becomes
// "\\?\C:\site\b.html", and "\\server\share\x" becomes "\\?\UNC\server\share\x", its two leading
// backslashes dropped by mid(2). A path that already has such a prefix, or names a device with
// "\\.\", is passed on without clean-up.
std::wstring extendedPath(const QString &path)
{
    QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(u"\\\\?\\") || native.startsWith(u"\\\\.\\"))
        return native.toStdWString();
    // "\\?\" turns off the system's own clean-up of the path, so it is done here.
    native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.startsWith(u"\\\\"))
        native = u"\\\\?\\UNC\\" + native.mid(2);
    else if (native.size() >= 2 && native.at(1) == u':')
        native = u"\\\\?\\" + native;
    return native.toStdWString();
}

// Several Windows codes share one errno, so that fileErrorReason() has words for them; a code
// without a case becomes EIO.
int errnoOf(unsigned long windowsError)
{
    switch (windowsError) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case 1295: // ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack
        return EDQUOT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENODEV;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    default:
        return EIO;
    }
}

// GetLastError() holds only the latest error of the thread, so this must be called before
// CloseHandle() or another system call.
int lastErrno()
{
    return errnoOf(GetLastError());
}

} // namespace windows

namespace {

// Declared ahead because identityOf() needs it before its definition below; both unnamed
// namespaces are the same one within this file.
timespec timeOf(const FILETIME &time);

} // namespace

// Fills the fields from the same sources as readRegularFile(), so the two identities compare equal
// while the file is unchanged. The handle stays open and remains the caller's.
std::optional<FileIdentity> windows::identityOf(void *handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(static_cast<HANDLE>(handle), &info))
        return std::nullopt;
    const timespec modified = timeOf(info.ftLastWriteTime);
    return FileIdentity{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                        qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow), qint64(modified.tv_sec),
                        qint64(modified.tv_nsec)};
}

namespace {

using windows::extendedPath;
using windows::lastErrno;

timespec timeOf(const FILETIME &time)
{
    // 100 ns ticks since 1601.
    const quint64 ticks = (quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    constexpr quint64 TicksTo1970 = 116444736000000000ULL;
    const qint64 sinceEpoch = qint64(ticks) - qint64(TicksTo1970);
    // Division rounds toward zero, but tv_nsec must not be negative, so a time before 1970 borrows
    // a second. One tick before the epoch gives 0 seconds and a rest of -1, which becomes -1
    // seconds and 9999999 ticks, or 999999900 ns.
    qint64 seconds = sinceEpoch / 10000000;
    qint64 rest = sinceEpoch % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    timespec result{};
    result.tv_sec = time_t(seconds);
    result.tv_nsec = long(rest * 100);
    return result;
}

// Opened for its attributes only, links followed; a folder opens too.
HANDLE openForAttributes(const QString &path)
{
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    return CreateFileW(extendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileKind kindOfHandle(HANDLE file, const BY_HANDLE_FILE_INFORMATION &info)
{
    // The folder attribute is tested first because GetFileType() reports a folder's handle as a
    // disk file too.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileKind::Folder;
    switch (GetFileType(file)) {
    case FILE_TYPE_DISK:
        return FileKind::Regular;
    case FILE_TYPE_CHAR:
        return FileKind::Device;
    case FILE_TYPE_PIPE:
        return FileKind::Fifo;
    default:
        return FileKind::Other;
    }
}

PathStat statOwnEntry(const QString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(extendedPath(path).c_str(), GetFileExInfoStandard, &data))
        return {};
    // A link to a folder has both attributes, so the reparse point has to be tested first for it
    // to count as Other.
    const FileKind kind = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? FileKind::Other
                        : (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)     ? FileKind::Folder
                                                                                 : FileKind::Regular;
    return {kind, qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow), timeOf(data.ftLastWriteTime)};
}

} // namespace

PathStat statPath(const QString &path, bool followLinks)
{
    if (!followLinks)
        return statOwnEntry(path);
    const HANDLE file = openForAttributes(path);
    // A file another program holds without sharing is there all the same, so its directory entry
    // is asked instead of reporting it as Missing.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? statOwnEntry(path) : PathStat{};
    BY_HANDLE_FILE_INFORMATION info;
    PathStat result;
    if (GetFileInformationByHandle(file, &info)) {
        result = {kindOfHandle(file, info), qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
                  timeOf(info.ftLastWriteTime)};
    }
    CloseHandle(file);
    return result;
}

Result<QByteArray> readRegularFile(const QString &path, FileIdentity &identity)
{
    const HANDLE file = CreateFileW(extendedPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Unexpected(FileError{path, lastErrno()});
    }
    // The argument is evaluated before the body runs, so fail(lastErrno()) reads the error before
    // CloseHandle() can replace it.
    const auto fail = [&](int error) -> Result<QByteArray> {
        CloseHandle(file);
        return Unexpected(FileError{path, error});
    };
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return fail(lastErrno());
    const FileKind kind = kindOfHandle(file, info);
    if (kind != FileKind::Regular)
        return fail(kind == FileKind::Folder ? EISDIR : EINVAL);
    const qint64 size = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    const timespec modified = timeOf(info.ftLastWriteTime);
    // Set before the bytes are read, so the identity describes the file as it was when reading
    // began.
    identity = {info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow, size,
                qint64(modified.tv_sec), qint64(modified.tv_nsec)};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        DWORD got = 0;
        // ReadFile() counts in 32 bits, so a request is capped at 1 GiB: a file of 2.5 GiB takes
        // at least three, of 1, 1 and 0.5 GiB.
        const DWORD ask = DWORD(std::min<qint64>(size - done, 1 << 30));
        if (!ReadFile(file, bytes.data() + done, ask, &got, nullptr))
            return fail(lastErrno());
        // The file has shrunk since its size was taken; without this exit the loop would never
        // reach size.
        if (got == 0)
            return fail(EIO);
        done += got;
    }
    // A file that grew while it was read is read again by the caller's identity check.
    CloseHandle(file);
    return bytes;
}

} // namespace sorvane
