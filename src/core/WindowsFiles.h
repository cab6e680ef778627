#pragma once

#include "FileSystem.h"

#include <QString>

#include <optional>
#include <string>

namespace sorvane::windows {

// The form of a path that the wide file calls take at any length: absolute, "\" between folders,
// "\\?\" before a drive letter and "\\?\UNC\" before a network path. A path of that form already
// is given back as it is.
std::wstring extendedPath(const QString &path);

// The errno that FileError words for a Windows error code.
int errnoOf(unsigned long windowsError);
// The same for GetLastError().
int lastErrno();

// Which file an open handle reads: its volume, file index, size and time of change.
std::optional<FileIdentity> identityOf(void *handle);

} // namespace sorvane::windows
