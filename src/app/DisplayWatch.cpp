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
    // The connection is made on a thread of its own, which may never come
    // back: what it finds is shared with it, not owned by this call.
    struct CProbe
    {
        std::mutex mutex;
        std::condition_variable answered;
        bool bAnswered = false;
    };
    auto pProbe = std::make_shared<CProbe>();
    std::thread([pProbe] {
        xcb_disconnect(xcb_connect(nullptr, nullptr));
        {
            const std::lock_guard lock(pProbe->mutex);
            pProbe->bAnswered = true;
        }
        pProbe->answered.notify_all();
    }).detach();
    std::unique_lock lock(pProbe->mutex);
    return pProbe->answered.wait_for(lock, wait, [&pProbe] { return pProbe->bAnswered; });
#else
    (void)wait;
    return true;
#endif
}
