/*
 * Each task runs on a waiting thread or on a newly made one, so a task that blocks holds up no
 * other. start queues the task and serve takes it, runs it unlocked and then updates the counts
 * that waitForAll reads. m_mutex guards the queue and the counts.
 */
#include "WorkerPool.h"

#include <chrono>

namespace sorvane {

WorkerPool::~WorkerPool()
{
    waitForAll();
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WorkerPool::start(std::function<void()> task)
{
    const std::lock_guard lock(m_mutex);
    // Counted before any thread can take the task, so waitForAll cannot miss it.
    ++m_running;
    m_queue.push_back(std::move(task));
    // m_idleThreads counts the threads waiting for a task less the tasks waiting for a thread.
    if (m_idleThreads == 0) {
        // The new thread blocks on m_mutex until start returns; it counts as idle only after its
        // first task.
        m_threads.emplace_back([this] { serve(); });
        return;
    }
    --m_idleThreads;
    m_wake.notify_one();
}

void WorkerPool::serve()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_ending || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        std::function<void()> task = std::move(m_queue.back());
        m_queue.pop_back();
        lock.unlock();
        task();
        task = nullptr; // what the task holds goes before the caller learns it returned
        lock.lock();
        ++m_idleThreads;
        --m_running;
        m_idle.notify_all();
    }
}

void WorkerPool::waitForAll(const std::function<void()> &waiting)
{
    constexpr auto Every = std::chrono::milliseconds(30);
    std::unique_lock lock(m_mutex);
    while (m_running > 0) {
        if (!waiting) {
            m_idle.wait(lock, [this] { return m_running == 0; });
            return;
        }
        if (m_idle.wait_for(lock, Every, [this] { return m_running == 0; }))
            return;
        lock.unlock();
        // Called unlocked, so the callback may itself start tasks.
        waiting();
        lock.lock();
    }
}

int WorkerPool::threadCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_threads.size());
}

} // namespace sorvane
