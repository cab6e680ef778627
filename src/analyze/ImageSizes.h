#pragma once

#include "core/ImageProbe.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace sorvane {

// The images of one whole command, each looked at once: pages name the same few images over and
// over, and the files do not change during a run. A path is resolved once (links followed) and
// a file probed once, whatever number of tags, pages and folders name it, however they spell
// it. Shared between the runs of a command and safe to use from several threads.
class ImageSizes
{
public:
    // The file a path names, every link followed; empty when there is none.
    QString resolve(const QString &path);
    // The kind and size of a file: `read` is called for the first use of `key` only. The key is
    // the resolved path, with whatever else decides how the file is read (the probe picks its
    // reader by the name a page gives).
    ProbeResult probe(const QString &key, const std::function<ProbeResult()> &read);
    // How many files have been probed.
    int probes() const;

private:
    // A file being probed by one thread is waited for by the others that want it.
    struct Probed {
        std::once_flag once;
        ProbeResult result;
    };
    mutable QMutex m_mutex;
    QHash<QString, QString> m_resolved;
    QHash<QString, std::shared_ptr<Probed>> m_probed;
};

} // namespace sorvane
