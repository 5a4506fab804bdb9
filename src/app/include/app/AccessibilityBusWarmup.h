#pragma once

#include <thread>

// On a desktop platform, Qt's accessibility bridge is made on the main thread
// by the first widget that changes (the tool bar's buttons as they get their
// texts), and it connects to the session bus there and then: a millisecond or
// more before the first frame, longer where no bus answers. Started once Qt is
// up, this makes that connection on a thread of its own while the window is
// built, so that the bridge finds it made; the bridge itself, and all it tells
// a screen reader, stays as it is. The destructor waits for the thread.
class CAccessibilityBusWarmup
{
public:
    CAccessibilityBusWarmup();
    ~CAccessibilityBusWarmup();
    CAccessibilityBusWarmup(const CAccessibilityBusWarmup&) = delete;
    CAccessibilityBusWarmup& operator=(const CAccessibilityBusWarmup&) = delete;

    // Whether a thread was started: on the platforms that have the bridge.
    bool IsStarted() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};
