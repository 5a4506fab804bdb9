#include "app/RasterThreadsWarmup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// Threads of this process by the name the kernel knows them by.
int ThreadsNamed(const QString& strName)
{
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& strTask : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(strTask + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == strName)
            ++n;
    }
    return n;
}

} // namespace

// The threads are started side by side, so each is a thread of its own that
// stays in the pool once the warm-up is over; a pool of one thread is left alone.
TEST(RasterThreadsWarmup, StartsThePoolsThreadsAndLeavesThemIdle)
{
    const struct
    {
        int nMax;
        int nExpected;
    } cases[] = {{16, 4}, {3, 3}, {2, 2}, {1, 0}};
    for (const auto& c : cases) {
        QThreadPool pool;
        pool.setObjectName(QStringLiteral("warm%1").arg(c.nMax));   // its threads' name
        pool.setMaxThreadCount(c.nMax);
        EXPECT_EQ(ThreadsWanted(pool), c.nExpected) << c.nMax;
        WarmThreads(pool);
        // waitForDone would end the idle threads too: the tasks are waited for one by one.
        const QDeadlineTimer deadline(10000);
        while (pool.activeThreadCount() > 0 && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        ASSERT_EQ(pool.activeThreadCount(), 0) << c.nMax;
        EXPECT_EQ(ThreadsNamed(pool.objectName()), c.nExpected) << c.nMax;
    }
}
