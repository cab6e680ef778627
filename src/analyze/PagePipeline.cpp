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

// The pages started ahead of the one placed: enough for the threads to be in several folders of
// a thousand pages at once. A page done ahead keeps its log, a few times the size of its tags:
// past MaxBytesAhead of pages started and not yet placed, only the next few pages are started.
constexpr qsizetype PagesAhead = 8192;
constexpr qint64 MaxBytesAhead = 64 * 1024 * 1024;
constexpr qsizetype FoldersAheadPerThread = 4;

} // namespace

PagePipeline::PagePipeline(WorkerPool &pool, QString folder, QStringList names, int threads, MakeWork makeWork)
    : PagePipeline(pool, threads)
{
    add(folder, names, std::move(makeWork));
    close();
}

PagePipeline::PagePipeline(WorkerPool &pool, int threads)
    : m_threads(threads)
    , m_ahead(PagesAhead)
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
        const qsizetype first = m_items.size();
        m_items.reserve(first + names.size());
        for (const QString &name : names)
            m_items.append({batch, name});
        m_batches.push_back({folder, std::move(makeWork), m_items.size(), first, 0});
        if (!names.isEmpty())
            m_open.insert(batch);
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
    if (m_closed || m_items.size() >= m_nextToTake + m_ahead)
        return false;
    // A few folders a thread are enough to keep them apart, and each readied is a run kept.
    const qsizetype taking = m_nextToTake < m_items.size() ? m_items.at(m_nextToTake).batch : qsizetype(m_batches.size());
    return qsizetype(m_batches.size()) - taking < m_threads * FoldersAheadPerThread;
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

qsizetype PagePipeline::pickBatch(qsizetype current) const
{
    // The first batch with the fewest threads in it, the thread's own when it has no more: a
    // thread changes folders only for an emptier one. Few batches are looked at: all but at most
    // one per thread have no thread in them.
    const qsizetype limit = m_nextToTake + (m_bytesAhead < MaxBytesAhead ? m_ahead : m_threads * 4);
    qsizetype best = -1;
    for (const qsizetype index : m_open) {
        const Batch &batch = m_batches[size_t(index)];
        if (batch.next >= limit)
            break;
        if (best < 0 || batch.inWork < m_batches[size_t(best)].inWork)
            best = index;
        if (batch.inWork == 0)
            break;
    }
    if (best >= 0 && current >= 0 && current != best) {
        const Batch &own = m_batches[size_t(current)];
        if (own.next < own.end && own.next < limit && own.inWork <= m_batches[size_t(best)].inWork)
            return current;
    }
    return best;
}

void PagePipeline::work()
{
    PageLog log;
    std::unique_ptr<PageWork> pageWork;
    qsizetype workBatch = -1;
    std::unique_lock lock(m_mutex);
    while (true) {
        qsizetype picked = -1;
        m_room.wait(lock, [&] {
            if (m_stopping || (m_closed && m_open.empty()))
                return true;
            // The first pages wait for a folder a thread, unless no more are coming soon: a
            // thread that starts in another's folder makes a second work when it moves.
            if (!m_begun) {
                if (!m_closed && qsizetype(m_open.size()) < m_threads && m_items.size() < m_nextToTake + m_ahead)
                    return false;
                m_begun = true;
            }
            picked = pickBatch(workBatch);
            return picked >= 0;
        });
        if (m_stopping || picked < 0)
            return;
        Batch &batch = m_batches[size_t(picked)];
        const qsizetype index = batch.next++;
        if (batch.next == batch.end)
            m_open.erase(picked);
        ++batch.inWork;
        const QString name = m_items.at(index).name;
        lock.unlock();
        // Looked at once: its size bounds the pages in work, its kind is what the work needs.
        const PathStat found = statPath(JoinPath(name, batch.folder), true);
        const qint64 size = found.kind == FileKind::Regular ? found.size : 0;
        lock.lock();
        const auto roomForIt = [&] {
            return m_stopping || m_bytesInWork == 0 || m_bytesInWork + size <= MaxBytesInWork || index == m_nextToTake;
        };
        if (!roomForIt()) {
            ++m_waitingForBytes;
            m_room.wait(lock, roomForIt);
            --m_waitingForBytes;
        }
        if (m_stopping) {
            --batch.inWork;
            return;
        }
        m_bytesInWork += size;
        m_bytesAhead += size;
        lock.unlock();
        if (picked != workBatch) {
            pageWork.reset();
            pageWork = batch.makeWork(log);
            workBatch = picked;
        }
        Done done;
        done.size = size;
        done.outcome = (*pageWork)(name, found.kind);
        done.log = std::move(log);
        log.clear();
        lock.lock();
        --batch.inWork;
        m_bytesInWork -= size;
        // Waking the threads that wait for a page to start is for the host: it lets one start
        // at each page it takes.
        if (size > 0 && m_waitingForBytes > 0)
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
    if (!m_begun) {
        // The host waits for a page: the threads start with what they have.
        m_begun = true;
        m_room.notify_all();
    }
    while (m_done.empty() || m_done.begin()->first != m_nextToTake) {
        m_ready.wait_until(lock, m_due);
        callWaitingWhenDue();
    }
    auto first = m_done.begin();
    Done done = std::move(first->second);
    m_done.erase(first);
    m_bytesAhead -= done.size;
    ++m_nextToTake;
    callWaitingWhenDue();
    // One more page may be started; a large one held back may be this page's next.
    const bool all = m_waitingForBytes > 0;
    lock.unlock();
    if (all)
        m_room.notify_all();
    else
        m_room.notify_one();
    return done;
}

} // namespace sorvane
