#include "PagePipeline.h"

#include "core/FileSystem.h"
#include "core/FileWriter.h"
#include "core/Paths.h"
#include "core/WorkerPool.h"

#include <QFile>

#include <chrono>

namespace sorvane {

namespace {

// The pages being worked on at once are no larger than this between them, unless one alone is:
// a page takes about three times its size while it is worked on, and a run over a folder of
// large pages must not take that times the number of threads.
constexpr qint64 MaxBytesInWork = 256 * 1024 * 1024;

qint64 sizeOf(const QString &path)
{
    const PathStat found = statPath(path, true);
    return found.kind == FileKind::Regular ? found.size : 0;
}

} // namespace

PagePipeline::PagePipeline(WorkerPool &pool, QString folder, QStringList names, int threads, MakeWork makeWork)
    : PagePipeline(pool, threads)
{
    add(folder, names, std::move(makeWork));
    close();
}

PagePipeline::PagePipeline(WorkerPool &pool, int threads)
    : m_ahead(qsizetype(threads) * 4)
    , m_due(Clock::now() + WaitingEvery)
{
    // The pool's threads outlive the run: a command of many small folders starts them once.
    m_working = threads;
    for (int i = 0; i < threads; ++i) {
        pool.start([this] {
            work();
            const std::lock_guard lock(m_mutex);
            if (--m_working == 0)
                m_allReturned.notify_all();
        });
    }
}

void PagePipeline::add(const QString &folder, const QStringList &names, MakeWork makeWork)
{
    {
        const std::lock_guard lock(m_mutex);
        const qsizetype batch = qsizetype(m_batches.size());
        m_batches.push_back({folder, std::move(makeWork)});
        m_items.reserve(m_items.size() + names.size());
        for (const QString &name : names)
            m_items.append({batch, name});
    }
    m_room.notify_all();
}

void PagePipeline::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_room.notify_all();
}

bool PagePipeline::wantsMore()
{
    const std::lock_guard lock(m_mutex);
    return !m_closed && m_items.size() < m_nextToTake + m_ahead;
}

PagePipeline::~PagePipeline()
{
    finish({});
}

void PagePipeline::finish(const std::function<void()> &waiting)
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_room.notify_all();
    std::unique_lock lock(m_mutex);
    while (m_working > 0) {
        if (!waiting) {
            m_allReturned.wait(lock, [this] { return m_working == 0; });
            break;
        }
        if (m_allReturned.wait_until(lock, Clock::now() + WaitingEvery, [this] { return m_working == 0; }))
            break;
        lock.unlock();
        waiting();
        lock.lock();
    }
    for (auto &[index, done] : m_done) {
        removeTemporaryFile(done.outcome.pageTemporary);
        removeTemporaryFile(done.outcome.copyTemporary);
    }
    m_done.clear();
}

void PagePipeline::work()
{
    PageLog log;
    std::unique_ptr<PageWork> pageWork;
    qsizetype workBatch = -1;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_room.wait(lock, [this] {
            const bool more = m_nextToStart < m_items.size();
            return m_stopping || (!more && m_closed) || (more && m_nextToStart < m_nextToTake + m_ahead);
        });
        if (m_stopping || m_nextToStart >= m_items.size())
            return;
        const qsizetype index = m_nextToStart++;
        const Item item = m_items.at(index);
        const Batch &batch = m_batches[size_t(item.batch)];
        lock.unlock();
        const qint64 size = sizeOf(JoinPath(item.name, batch.folder));
        lock.lock();
        m_room.wait(lock, [&] {
            return m_stopping || m_bytesInWork == 0 || m_bytesInWork + size <= MaxBytesInWork || index == m_nextToTake;
        });
        if (m_stopping)
            return;
        m_bytesInWork += size;
        lock.unlock();
        if (item.batch != workBatch) {
            pageWork.reset();
            pageWork = batch.makeWork(log);
            workBatch = item.batch;
        }
        Done done;
        done.outcome = (*pageWork)(item.name);
        done.log = std::move(log);
        log.clear();
        lock.lock();
        m_bytesInWork -= size;
        if (size > 0)
            m_room.notify_all();
        const bool next = index == m_nextToTake;
        m_done.emplace(index, std::move(done));
        if (next)
            m_ready.notify_one();
    }
}

PagePipeline::Done PagePipeline::takeNext(const std::function<void()> &waiting)
{
    std::unique_lock lock(m_mutex);
    // `waiting` is called every so often whether or not the pages keep the host waiting: a run
    // whose pages are always done ahead still lets the window move its bar and take clicks.
    const auto callWaitingWhenDue = [&] {
        if (Clock::now() < m_due)
            return;
        lock.unlock();
        waiting();
        lock.lock();
        m_due = Clock::now() + WaitingEvery;
    };
    while (m_done.empty() || m_done.begin()->first != m_nextToTake) {
        m_ready.wait_until(lock, m_due);
        callWaitingWhenDue();
    }
    auto first = m_done.begin();
    Done done = std::move(first->second);
    m_done.erase(first);
    ++m_nextToTake;
    callWaitingWhenDue();
    lock.unlock();
    m_room.notify_one();
    return done;
}

} // namespace sorvane
