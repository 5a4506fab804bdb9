#include "app/RasterThreadsWarmup.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// The first frame's runs are split four ways: Qt creates four threads for them.
constexpr int kSegments = 4;

// Each task holds its thread until all have started, so that the pool makes a
// new thread for each; the wait is bounded, so a busy pool cannot hold one forever.
constexpr std::chrono::milliseconds kMaxHold{200};

struct CStart
{
    QThreadPool* pPool = nullptr;
    std::mutex mutex;
    std::condition_variable started;
    int nStarted = 0;
    int nWanted = 0;
};

void Hold(const std::shared_ptr<CStart>& pStart)
{
    std::unique_lock lock(pStart->mutex);
    // The next one is started from a pool thread: the thread that warms costs the caller nothing.
    if (++pStart->nStarted < pStart->nWanted) {
        lock.unlock();
        pStart->pPool->start([pStart] { Hold(pStart); });
        lock.lock();
    }
    pStart->started.notify_all();
    pStart->started.wait_for(lock, kMaxHold, [&] { return pStart->nStarted >= pStart->nWanted; });
}

} // namespace

int ThreadsWanted(const QThreadPool& pool)
{
    const int nWanted = std::min(kSegments, pool.maxThreadCount());
    return nWanted > 1 ? nWanted : 0;
}

void WarmThreads(QThreadPool& pool)
{
    auto pStart = std::make_shared<CStart>();
    pStart->pPool = &pool;
    pStart->nWanted = ThreadsWanted(pool);
    if (pStart->nWanted > 0)
        pool.start([pStart] { Hold(pStart); });
}

void WarmRasterThreads()
{
    WarmThreads(*QThreadPool::globalInstance());
}
