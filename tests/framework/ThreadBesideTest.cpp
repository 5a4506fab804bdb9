#include "framework/core/ThreadBeside.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

namespace {

// Holds the calling thread to the given processors for the test's length.
class CPinned
{
public:
    explicit CPinned(const cpu_set_t& set)
    {
        sched_getaffinity(0, sizeof m_before, &m_before);
        m_bPinned = sched_setaffinity(0, sizeof set, &set) == 0;
    }
    ~CPinned() { sched_setaffinity(0, sizeof m_before, &m_before); }
    bool Pinned() const { return m_bPinned; }

private:
    cpu_set_t m_before;
    bool m_bPinned = false;
};

struct CSeen
{
    int nStartCpu = -1;
    cpu_set_t allowed;
};

// Starts a thread beside the caller; what it saw as it began, and the
// caller's processor around the call (-1 where the caller moved meanwhile).
CSeen StartAndSee(int* pCallerCpu)
{
    CSeen seen;
    std::atomic<bool> bRan{false};
    const int nBefore = sched_getcpu();
    std::thread thread = StartThreadBeside([&] {
        seen.nStartCpu = sched_getcpu();
        sched_getaffinity(0, sizeof seen.allowed, &seen.allowed);
        bRan = true;
    });
    const int nAfter = sched_getcpu();
    // Busy meanwhile, as the warm-up's caller is: an idle caller's processor
    // would draw the thread back to it the moment it may run there.
    while (!bRan.load())
        std::this_thread::yield();
    thread.join();
    EXPECT_TRUE(bRan);
    *pCallerCpu = nBefore == nAfter ? nBefore : -1;
    return seen;
}

// The first two processors this thread may run on; -1 where there are fewer.
std::pair<int, int> TwoProcessors()
{
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    int first = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            if (first >= 0)
                return {first, cpu};
            first = cpu;
        }
    return {-1, -1};
}

} // namespace

// The thread begins on the other processor, then may run on both, as the
// caller may.
TEST(ThreadBeside, BeginsOffTheCallersProcessorThenMayRunAnywhereTheCallerMay)
{
    const auto [a, b] = TwoProcessors();
    if (a < 0)
        GTEST_SKIP() << "one processor only";
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(a, &two);
    CPU_SET(b, &two);
    const CPinned pinned(two);
    ASSERT_TRUE(pinned.Pinned());
    int nChecked = 0;
    for (int i = 0; i < 20; ++i) {
        int nCaller = -1;
        const CSeen seen = StartAndSee(&nCaller);
        EXPECT_TRUE(CPU_EQUAL(&seen.allowed, &two)) << i;
        if (nCaller < 0)
            continue;   // the caller moved during the call
        ++nChecked;
        EXPECT_NE(seen.nStartCpu, nCaller) << i;
        EXPECT_TRUE(seen.nStartCpu == a || seen.nStartCpu == b) << seen.nStartCpu;
    }
    EXPECT_GT(nChecked, 0);
}

// A caller held to one processor gets a plain thread there.
TEST(ThreadBeside, OnOneProcessorIsAPlainThread)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    const CPinned pinned(one);
    ASSERT_TRUE(pinned.Pinned());
    int nCaller = -1;
    const CSeen seen = StartAndSee(&nCaller);
    EXPECT_TRUE(CPU_EQUAL(&seen.allowed, &one));
    EXPECT_TRUE(CPU_ISSET(seen.nStartCpu, &one));
}
