#pragma once

#include <string>

// A launcher that starts Karvo with a start-up id (DESKTOP_STARTUP_ID, asked
// for by the desktop entry) shows that something is starting until it hears
// the program is up. Qt tells it when the first window shows on X11; a start
// that shows none (printing, the exports) tells it here, as Qt would. Under
// Wayland a start without a window has nothing to complete.
class CStartupNotice
{
public:
    // Read before the application object exists: Qt's X11 connection takes
    // the id out of the environment.
    static CStartupNotice FromEnvironment();

    // "remove: ID=..." on the X server of $DISPLAY, once; nothing without an
    // id or a server that answers within a short wait.
    void Complete();

    const std::string& Id() const { return m_strId; }

private:
    std::string m_strId;
};

// The message's text: the id quoted where the launcher would otherwise
// split it (a space, a quote or a backslash in it).
std::string StartupRemoveMessage(const std::string& strId);
