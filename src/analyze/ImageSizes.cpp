#include "ImageSizes.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace sorvane {

QString ImageSizes::resolve(const QString &path)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (const auto known = m_resolved.constFind(path); known != m_resolved.cend())
            return *known;
    }
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QMutexLocker lock(&m_mutex);
    m_resolved.insert(path, resolved);
    return resolved;
}

ProbeResult ImageSizes::probe(const QString &key, const std::function<ProbeResult()> &read)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (const auto known = m_probed.constFind(key); known != m_probed.cend())
            return *known;
    }
    const ProbeResult probe = read();
    const QMutexLocker lock(&m_mutex);
    // Two threads may have probed the same file at once: the first result stays.
    if (const auto known = m_probed.constFind(key); known != m_probed.cend())
        return *known;
    m_probed.insert(key, probe);
    return probe;
}

int ImageSizes::probes() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_probed.size());
}

} // namespace sorvane
