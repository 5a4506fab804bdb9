#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Watches Qt's start on an X server. Qt's connection waits for the server's
// answer without end, so a display whose socket is there but whose server
// never answers (stopped, hung) would hang the start. When the start takes
// longer than kPatience, a connection of the watch's own asks the server; if
// that gets no answer within kAnswerWait either, fnNoAnswer runs on the
// watch's thread (it must end the process). A server that answers, however
// slow Qt is, is left to Qt.
class CDisplayWatch
{
public:
    static constexpr std::chrono::milliseconds kPatience{2000};
    static constexpr std::chrono::milliseconds kAnswerWait{3000};

    // Inactive (nothing watched) when bWatch is false.
    CDisplayWatch(bool bWatch, std::function<void()> fnNoAnswer);
    ~CDisplayWatch();   // the start is over: the watch ends
    CDisplayWatch(const CDisplayWatch&) = delete;
    CDisplayWatch& operator=(const CDisplayWatch&) = delete;

    // Whether the X server of $DISPLAY answers a connection within the wait
    // (refused or failed connections answer too: Qt reports those itself).
    static bool ServerAnswers(std::chrono::milliseconds wait);

    // Runs fnWork on a thread of its own, which may never come back (an X
    // call to a server that does not answer), and returns whether it ended
    // within the wait. What the work uses must be its own: it may outlive the call.
    static bool FinishesWithin(std::function<void()> fnWork, std::chrono::milliseconds wait);

private:
    void Watch();

    std::function<void()> m_fnNoAnswer;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    std::thread m_thread;
};
