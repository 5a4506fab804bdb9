// Prints each start-up notification message sent on the display, one a line,
// as a launcher reads them: 20-byte pieces on the root window, the first of
// type _NET_STARTUP_INFO_BEGIN, the message ending at its first NUL byte.
//   karvo_startup_watch        (ends when the display goes, or on a signal)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

int main()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "karvo_startup_watch: no display\n");
        return 2;
    }
    const Atom begin = XInternAtom(pDisplay, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(pDisplay, "_NET_STARTUP_INFO", False);
    // Sent to the root window with PropertyChangeMask, so selecting that receives them.
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), PropertyChangeMask);
    XSync(pDisplay, False);
    std::printf("watching\n");
    std::fflush(stdout);

    std::map<Window, std::string> pending;   // by the sender's window
    for (;;) {
        XEvent event;
        XNextEvent(pDisplay, &event);
        if (event.type != ClientMessage || event.xclient.format != 8)
            continue;
        const XClientMessageEvent& message = event.xclient;
        if (message.message_type != begin && message.message_type != more)
            continue;
        std::string& text = pending[message.window];
        if (message.message_type == begin)
            text.clear();
        const char* pData = message.data.b;
        const void* pEnd = std::memchr(pData, 0, 20);
        text.append(pData, pEnd ? static_cast<const char*>(pEnd) - pData : 20);
        if (pEnd) {
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
            pending.erase(message.window);
        }
    }
}
