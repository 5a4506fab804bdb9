#include "framework/core/ThreadBeside.h"

#include <memory>
#include <semaphore>

#include <pthread.h>
#include <sched.h>

std::thread StartThreadBeside(std::function<void()> fn)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cpu = sched_getcpu();
    if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::thread(std::move(fn));
    cpu_set_t others = allowed;
    CPU_CLR(cpu, &others);
    if (CPU_COUNT(&others) == 0)
        return std::thread(std::move(fn));
    // The thread takes back the caller's whole set only once it has been moved
    // off the caller's processor; the set given after it started would stay.
    auto pMoved = std::make_shared<std::binary_semaphore>(0);
    std::thread thread([pMoved, allowed, fn = std::move(fn)] {
        pMoved->acquire();
        sched_setaffinity(0, sizeof allowed, &allowed);
        fn();
    });
    pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    pMoved->release();
    return thread;
}
