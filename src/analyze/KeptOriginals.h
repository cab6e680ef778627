#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace sorvane {

// The originals that replacing runs placed in one output folder, as the program recorded them in
// `.sorvane-originals` there. What is recorded decides what a run may overwrite, never a file's
// times (a clone or copy of the site resets those): a recorded original is never written over
// nor removed by a run, only by restoring it.
//
// The file is text, one original a line, fields separated by tabs:
//   the file's name (its bytes percent-encoded), its size, its SHA-256 in hex, when it was placed
//   (UTC, ISO 8601), and the SHA-256 of each rewrite the program put over the page, comma-separated.
// The first line names the format. The file is replaced whole, never edited in place.
struct KeptOriginal {
    qint64 size = 0;
    QByteArray hash; // SHA-256, hex
    QDateTime placed;
    QList<QByteArray> rewrites; // SHA-256 of the rewrites placed over the page, hex, the newest last
};

class KeptOriginals
{
public:
    static constexpr const char *FileName = ".sorvane-originals";

    // The record of the folder: empty when there is none; a failure when it cannot be read or
    // is not one (a run then leaves the folder alone rather than guess).
    static Result<KeptOriginals> load(const QString &outputFolder);
    QByteArray serialized() const;

    const KeptOriginal *find(const QString &name) const;
    void record(const QString &name, KeptOriginal original);
    // Remembers a rewrite placed over the page of a recorded original.
    void addRewrite(const QString &name, const QByteArray &hash);
    void remove(const QString &name);
    QStringList names() const { return m_entries.keys(); }

    // Whether it changed since it was loaded or last written.
    bool isDirty() const { return m_dirty; }
    void markWritten() { m_dirty = false; }

private:
    QMap<QString, KeptOriginal> m_entries;
    bool m_dirty = false;
};

// The SHA-256 of the bytes, in hex, as the record keeps it.
QByteArray contentHash(const QByteArray &bytes);
// The size and hash of a regular file (links not followed), or nothing when it is not one or
// cannot be read.
std::optional<std::pair<qint64, QByteArray>> fileHash(const QString &path);

} // namespace sorvane
