#pragma once

#include "FileErrors.h"
#include "Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <ctime>
#include <optional>

namespace sorvane {

// The permissions and times that a copy takes over from the file it copies.
struct FileStamp {
    unsigned mode = 0; // permission bits only
    timespec accessed{};
    timespec modified{};
};

// The stamp of the file at a path (links followed), or nothing when it cannot be read.
std::optional<FileStamp> stampOf(const QString &path);

struct FileWrite {
    QString path;
    QByteArray data;
    // When set the file gets these permissions and times; otherwise a replaced file keeps its
    // permissions and a new one gets the usual ones.
    std::optional<FileStamp> stamp;
    // A file already at the path is left as it is, and the write fails with EEXIST.
    bool keepExisting = false;
};

// Writes all of data to an open file, the one at `path`; a failure carries the FileError of the
// write that failed.
Status writeAll(int fd, const QByteArray &data, const QString &path);

// Writes the file beside its target under a short temporary name, flushes it to disk and renames
// it over the target: the file appears whole or not at all. A failure carries its FileError. Whatever is at the path, a link
// included, is replaced; a link's target is never written.
Status writeFileWhole(const FileWrite &write);

// Writes the data beside its target under a short temporary name, not flushed: what
// StagedWrites::adopt() later moves into place. Any thread may write one.
Status writeTemporaryFile(const FileWrite &write, QString &temporary);
// Removes a temporary file that is not to be placed.
void removeTemporaryFile(const QString &temporary);

// Whether a temporary's bytes go to the disk as soon as it is written (off at first). With several
// threads writing, the flush before the renames then finds them written already; one thread does
// better to leave them to that flush, which the system's own threads carry out beside it.
void setWritebackWhileWriting(bool on);

// What writeTemporaryFile() writes, written piece by piece: a file too large to be held whole in
// memory before it is written. Unless finished, the temporary is removed when this goes.
class TemporaryWriter
{
public:
    // Opens the temporary beside `target`; a failure is kept for finish() to report.
    explicit TemporaryWriter(const QString &target);
    ~TemporaryWriter();
    TemporaryWriter(const TemporaryWriter &) = delete;
    TemporaryWriter &operator=(const TemporaryWriter &) = delete;

    void append(QByteArrayView data);
    // Closes the file, with the stamp as writeTemporaryFile() gives it; the temporary's name, or
    // the error of the first thing that failed.
    Status finish(const std::optional<FileStamp> &stamp, QString &temporary);

private:
    QString m_target;
    QByteArray m_name;
    QByteArray m_buffer;
    int m_fd = -1;
    Status m_failure; // the first thing that failed
    void flush();
};

// Whether a file name is one the program gives its temporaries: ".sv-" and six letters or digits.
bool isTemporaryName(const QByteArray &fileName);
// Removes the temporaries that a run killed midway left in the folder (plain files of that name
// only, nothing below it); how many. Only a run that holds the folder's lock may call it: any
// other run's temporaries there would be removed too.
int removeLeftTemporaries(const QString &folder);

// Files written beside their targets now and moved into place together later, so that a run pays
// for a few flushes to disk instead of one per file. Files not committed are removed.
class StagedWrites
{
public:
    StagedWrites() = default;
    StagedWrites(const StagedWrites &) = delete;
    StagedWrites &operator=(const StagedWrites &) = delete;
    ~StagedWrites();

    // Writes the data under a temporary name beside the target; nothing is flushed yet.
    Status stage(const FileWrite &write);
    // Takes a file that writeTemporaryFile() wrote, to be placed with the others.
    void adopt(const QString &temporary, const QString &target, bool keepExisting);

    struct Failure {
        qsizetype index; // in the order of stage() calls that succeeded
        FileError error;
    };
    // Flushes every staged file to disk, renames each over its target and flushes the folders;
    // when it returns, everything it did not report as failed is on disk.
    QList<Failure> commit();
    // Removes a staged file (by its index, as in Failure) that is no longer to be placed.
    void discard(qsizetype index);

    qsizetype size() const { return m_staged.size(); }

    // Waits for the threads that close the files commits replaced. A process that is about to
    // end calls it: ending would close what is left one file after another.
    static void waitForReplacedFilesClosed();

    // The flushes to disk that commits have made in this process so far, for tests that check a
    // run pays for a few of them, not one a file or a folder.
    static int flushesSoFar();

private:
    struct Staged {
        QString temporary;
        QString target;
        bool keepExisting;
        bool discarded = false;
    };
    QList<Staged> m_staged;
};

} // namespace sorvane
