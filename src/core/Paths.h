#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

namespace sorvane {

// folder + separator + file name; a folder that already ends in a separator gets none.
QString JoinPath(const QString &fileName, const QString &folder);

// A folder with the platform's separators and exactly one separator at its end.
QString folderWithSeparator(const QString &folder);

// The file list's folder as the jobs expect it: a separator at the end only at a root.
QString listedFolder(const QString &path);

// A path that begins with two separators: a network share.
bool isNetworkPath(const QString &path);

// Splits a path as given on the command line into its folder and its name.
std::pair<QString, QString> splitPath(const QString &path);

// File names as the system holds them, bytes, carried losslessly in a QString: UTF-8 as
// QFile::decodeName reads it, and each byte that is no part of valid UTF-8 as the lone
// surrogate U+DC80 + (byte - 0x80), which no decoded text holds.
QString nameFromNative(const QByteArray &name);
// The way back: each U+DC80..U+DCFF gives its byte again, the rest is UTF-8 as
// QFile::encodeName writes it (a surrogate of no pair gives what it gives there).
QByteArray nativeName(const QString &name);
// A name for the eye: each byte carried as U+DC80..U+DCFF written "\xHH" ("bad\xFF.html").
QString shownName(const QString &name);

// What QDir().mkpath and QFileInfo::canonicalFilePath do, over the names' own bytes.
bool makeFolders(const QString &path);
QString canonicalPath(const QString &path);
// Removes a file by its name's bytes.
bool removeFile(const QString &path);
// A whole file read by its name's bytes; nothing, with errno set, when it cannot be.
std::optional<QByteArray> readFileBytes(const QString &path);

} // namespace sorvane
