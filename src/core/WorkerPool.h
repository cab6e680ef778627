#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sorvane {

// The program's own threads for work done beside the GUI thread. Its tasks may wait on each
// other and on the thread that started them, so a task never waits in a queue: it goes to an
// idle thread or to a new one. Qt's global pool is left alone, for Qt's own use (the raster
// painter draws on it), however long the tasks here wait.
class WorkerPool
{
public:
    WorkerPool() = default;
    // Waits for the tasks still running, then ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void start(std::function<void()> task);

    // Waits until every task started has returned, calling `waiting` every few dozen
    // milliseconds meanwhile: a GUI thread keeps itself drawn and answering while it waits.
    void waitForAll(const std::function<void()> &waiting = {});

    int threadCount() const;

private:
    void serve();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // a task was handed out, or the pool ends
    std::condition_variable m_idle;    // a task returned
    std::vector<std::function<void()>> m_queue; // never longer than the idle threads
    std::vector<std::thread> m_threads;
    int m_idleThreads = 0;
    int m_running = 0; // tasks handed out and not returned
    bool m_ending = false;
};

} // namespace sorvane
