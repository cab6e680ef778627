#pragma once

#include <QString>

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

} // namespace sorvane
