#pragma once

#include "PageLog.h"
#include "PageWork.h"

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

namespace sorvane {

class WorkerPool;

// The pages of a run done on several threads, a few ahead of the one the run is placing, and
// handed back in page order. A page done is written to disk already and waits as a few names,
// no more than a few pages a thread are done ahead, and large pages are not worked on many at a
// time: a site of any size takes bounded memory. The threads are the pool's; a run that stops
// early drops the pages done ahead, and their files with them.
class PagePipeline
{
public:
    struct Done {
        PageLog log;
        PageOutcome outcome;
    };
    // `makeWork` is called once on each thread, for the work object that thread uses.
    using MakeWork = std::function<std::unique_ptr<PageWork>(JobLog &log)>;

    PagePipeline(WorkerPool &pool, QString folder, QStringList names, int threads, MakeWork makeWork);
    ~PagePipeline();
    PagePipeline(const PagePipeline &) = delete;
    PagePipeline &operator=(const PagePipeline &) = delete;

    // The next page in page order, waiting for it; `waiting` is called now and then meanwhile.
    Done takeNext(const std::function<void()> &waiting);
    // Starts no more pages and waits for the threads to return, calling `waiting` meanwhile;
    // the files of the pages not taken are removed. The destructor does it without calling.
    void finish(const std::function<void()> &waiting);

private:
    void work(const MakeWork &makeWork);

    const QString m_folder;
    const QStringList m_names;
    const qsizetype m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_room;  // a page may be started
    std::condition_variable m_ready; // a page is done
    qsizetype m_nextToStart = 0;
    qsizetype m_nextToTake = 0;
    qint64 m_bytesInWork = 0; // the sizes of the pages being worked on
    bool m_stopping = false;
    std::map<qsizetype, Done> m_done;
    int m_working = 0; // workers not yet returned
    std::condition_variable m_allReturned;
};

} // namespace sorvane
