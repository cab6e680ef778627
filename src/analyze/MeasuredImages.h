#pragma once

#include "core/ImageProbe.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace sorvane {

// The images measured during one run, by path, shared by the rewriters of its threads: each
// image is measured once, whichever thread asks first, and the others wait for that answer.
class MeasuredImages
{
public:
    ProbeResult find(const QString &path, const std::function<ProbeResult()> &measure);

private:
    struct Entry {
        std::once_flag once;
        ProbeResult result;
    };
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
};

} // namespace sorvane
