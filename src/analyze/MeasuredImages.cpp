#include "MeasuredImages.h"

namespace sorvane {

ProbeResult MeasuredImages::find(const QString &path, const std::function<ProbeResult()> &measure)
{
    std::shared_ptr<Entry> entry;
    {
        const std::lock_guard lock(m_mutex);
        std::shared_ptr<Entry> &slot = m_entries[path];
        if (!slot)
            slot = std::make_shared<Entry>();
        entry = slot;
    }
    // The probe itself runs outside the lock, so that other images are measured meanwhile.
    std::call_once(entry->once, [&] { entry->result = measure(); });
    return entry->result;
}

} // namespace sorvane
