#pragma once

#include <QString>

namespace sorvane {

// What a failed file operation says to the user: the cause in Japanese words, with the path.
struct FileError {
    QString path;
    int code = 0; // errno of the call that failed

    QString reason() const;
    // path + ": " + reason
    QString text() const;
};

// The cause of an errno in Japanese words; a code without words of its own gets a general
// phrase with the system's text, so that nothing is lost.
QString fileErrorReason(int code);

// The failure the last system call left in errno, for the given path.
FileError lastFileError(const QString &path);

enum class FileKind { Missing, Regular, Folder, Fifo, Device, Socket, Other };

// What is at a path, links followed.
FileKind fileKindAt(const QString &path);

// "フォルダ", "名前付きパイプ (FIFO)", ...: what a path holds when it is not an ordinary file.
QString fileKindWords(FileKind kind);

} // namespace sorvane
