#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Fontconfig reads its configuration and font caches on first use, and Qt then
// lists every font it offers: several milliseconds that the first text laid out
// would wait for. Made before the application object, this reads fontconfig's
// set-up on a thread of its own while Qt starts; ListQtFonts, once Qt is up,
// has the thread go on to Qt's font list while the main window's menus and tool
// bar are built, which measure no text. FinishFontconfigWarmup, just before the
// first text is measured, waits for what is left.
class CFontconfigWarmup
{
public:
    // Waits for the thread: Qt's list is given up if it has not begun.
    class CListing
    {
    public:
        explicit CListing(CFontconfigWarmup& warmup) : m_warmup(warmup) {}
        ~CListing();
        CListing(const CListing&) = delete;
        CListing& operator=(const CListing&) = delete;

    private:
        CFontconfigWarmup& m_warmup;
    };

    CFontconfigWarmup();
    ~CFontconfigWarmup();
    CFontconfigWarmup(const CFontconfigWarmup&) = delete;
    CFontconfigWarmup& operator=(const CFontconfigWarmup&) = delete;

    // Once the application object exists; the listing it returns ends the
    // thread's work, and must end before the application does.
    [[nodiscard]] CListing ListQtFonts();

private:
    void Go(bool bList);
    void Join();

    std::mutex m_mutex;
    std::condition_variable m_go;
    bool m_bGo = false;
    bool m_bList = false;
    std::thread m_thread;
    friend void FinishFontconfigWarmup();
};

// Waits for the running warm-up, if any; from the main thread only.
void FinishFontconfigWarmup();
