#pragma once

#include <thread>

// Fontconfig reads its configuration and font caches on first use, and Qt then
// lists every font it offers: several milliseconds that the first text laid out
// would wait for. Started once Qt is up, this does both on a thread of its own
// while the main window's menus and tool bar are built, which measure no text;
// FinishFontconfigWarmup, just before the first text is measured, waits for
// what is left. (Started before Qt, it only slowed Qt's own start by as much.)
class CFontconfigWarmup
{
public:
    CFontconfigWarmup();
    ~CFontconfigWarmup();   // waits for the thread
    CFontconfigWarmup(const CFontconfigWarmup&) = delete;
    CFontconfigWarmup& operator=(const CFontconfigWarmup&) = delete;

private:
    std::thread m_thread;
    friend void FinishFontconfigWarmup();
};

// Waits for the running warm-up, if any; from the main thread only.
void FinishFontconfigWarmup();
