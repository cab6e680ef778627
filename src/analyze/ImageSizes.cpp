/*
 * Keeps two caches behind one mutex, held only for table access and released while a path is
 * resolved or a file read.
 */
#include "ImageSizes.h"

#include "core/Paths.h"

#include <QMutexLocker>

namespace sorvane {

QString ImageSizes::resolve(const QString &path)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (const auto known = m_resolved.constFind(path); known != m_resolved.cend())
            return *known;
    }
    const QString resolved = canonicalPath(path);
    // Threads that miss together each resolve the path; the later insert replaces an equal result.
    const QMutexLocker lock(&m_mutex);
    m_resolved.insert(path, resolved);
    return resolved;
}

ProbeResult ImageSizes::probe(const QString &key, const std::function<ProbeResult()> &read)
{
    std::shared_ptr<Probed> probed;
    {
        const QMutexLocker lock(&m_mutex);
        std::shared_ptr<Probed> &slot = m_probed[key];
        if (!slot)
            slot = std::make_shared<Probed>();
        // This copy stays valid unlocked, even when another thread's insert rehashes the table and
        // moves the slot.
        probed = slot;
    }
    // Read outside the lock, so that other files are probed meanwhile.
    std::call_once(probed->once, [&] { probed->result = read(); });
    return probed->result;
}

int ImageSizes::probes() const
{
    const QMutexLocker lock(&m_mutex);
    // Counts keys, including those still being read.
    return int(m_probed.size());
}

} // namespace sorvane
