#pragma once

#include "PageLog.h"
#include "PageWork.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace sorvane {

class WorkerPool;

// The pages of a run done on several threads, ahead of the one the run is placing, and handed
// back in page order. The pages of several folders go through one pipeline, so that the threads
// never wait for the last page of a folder before starting the next, and each thread keeps to a
// folder no other thread is in while there is one: threads writing into one folder wait on each
// other for its lock at every file they make. A page done is written to disk already and waits
// as a few names and its log; no more than a few thousand pages, and 64 MB of pages, are started
// ahead of the one placed, and large pages are not worked on many at a time: a site of any size
// takes bounded memory. The threads are the pool's; a run that stops early drops the pages done
// ahead, and their files with them.
class PagePipeline
{
public:
    struct Done {
        PageLog log;
        PageOutcome outcome;
        qint64 size = 0; // the page's, as it was started
    };
    // `makeWork` is called on a thread each time it starts on that folder's pages, for the work
    // object it uses there; a thread changes folders seldom.
    using MakeWork = std::function<std::unique_ptr<PageWork>(JobLog &log)>;

    // The pages of one folder, and no more.
    PagePipeline(WorkerPool &pool, QString folder, QStringList names, int threads, MakeWork makeWork);
    // No pages yet: they come with add(), until close(). The threads start once there is a folder
    // for each of them, no more are wanted, or the first page is taken.
    PagePipeline(WorkerPool &pool, int threads);
    ~PagePipeline();
    PagePipeline(const PagePipeline &) = delete;
    PagePipeline &operator=(const PagePipeline &) = delete;

    // The pages of a folder, after those added before; `makeWork` makes the work of its pages.
    void add(const QString &folder, const QStringList &names, MakeWork makeWork);
    // No more pages will be added: the threads return once every page is started.
    void close();
    // Whether the threads would start more pages than were added (the next folder's are wanted).
    bool wantsMore();

    // The next page in page order, waiting for it; `waiting` is called now and then meanwhile.
    Done takeNext(const std::function<void()> &waiting);
    // Starts no more pages and waits for the threads to return, calling `waiting` meanwhile;
    // the files of the pages not taken are removed. The destructor does it without calling.
    void finish(const std::function<void()> &waiting);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto WaitingEvery = std::chrono::milliseconds(30);

    void work();
    qsizetype pickBatch(qsizetype current) const;

    // The pages of one folder, one after another among the items.
    struct Batch {
        QString folder;
        MakeWork makeWork;
        qsizetype end = 0;  // one past its last item
        qsizetype next = 0; // its next item to start
        int inWork = 0;     // the threads on its pages now
    };
    struct Item {
        qsizetype batch;
        QString name;
    };
    const qsizetype m_threads;
    const qsizetype m_ahead;
    // Never moved: a thread reads its batch's folder and work without the lock.
    std::deque<Batch> m_batches;
    std::set<qsizetype> m_open; // the batches with items not started, in order
    QList<Item> m_items;
    bool m_closed = false;
    bool m_begun = false; // the threads have started pages
    std::mutex m_mutex;
    std::condition_variable m_room;  // a page may be started
    std::condition_variable m_ready; // a page is done
    qsizetype m_nextToTake = 0;
    qint64 m_bytesInWork = 0; // the sizes of the pages being worked on
    int m_waitingForBytes = 0; // threads holding a page until the others' are done
    qint64 m_bytesAhead = 0; // the sizes of the pages started and not yet taken
    bool m_stopping = false;
    std::map<qsizetype, Done> m_done;
    int m_working = 0; // workers not yet returned
    std::condition_variable m_allReturned;
    Clock::time_point m_due; // when `waiting` is next called in takeNext()
};

} // namespace sorvane
