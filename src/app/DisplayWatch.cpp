#include "app/DisplayWatch.h"

#ifdef KARVO_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <memory>

CDisplayWatch::CDisplayWatch(bool bWatch, std::function<void()> fnNoAnswer)
    : m_fnNoAnswer(std::move(fnNoAnswer))
{
    if (bWatch)
        m_thread = std::thread([this] { Watch(); });
}

CDisplayWatch::~CDisplayWatch()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bDone = true;
    }
    m_done.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CDisplayWatch::Watch()
{
    std::unique_lock lock(m_mutex);
    if (m_done.wait_for(lock, kPatience, [this] { return m_bDone; }))
        return;
    lock.unlock();
    if (!ServerAnswers(kAnswerWait))
        m_fnNoAnswer();
}

bool CDisplayWatch::ServerAnswers(std::chrono::milliseconds wait)
{
#ifdef KARVO_HAVE_XCB
    return FinishesWithin([] { xcb_disconnect(xcb_connect(nullptr, nullptr)); }, wait);
#else
    (void)wait;
    return true;
#endif
}

bool CDisplayWatch::FinishesWithin(std::function<void()> fnWork, std::chrono::milliseconds wait)
{
    // Shared with the thread, not owned by this call, since the thread may stay.
    struct CRun
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool bFinished = false;
    };
    auto pRun = std::make_shared<CRun>();
    std::thread([pRun, fnWork = std::move(fnWork)] {
        fnWork();
        {
            const std::lock_guard lock(pRun->mutex);
            pRun->bFinished = true;
        }
        pRun->finished.notify_all();
    }).detach();
    std::unique_lock lock(pRun->mutex);
    return pRun->finished.wait_for(lock, wait, [&pRun] { return pRun->bFinished; });
}
