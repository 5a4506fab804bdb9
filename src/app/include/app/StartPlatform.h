#pragma once

#include <QStringList>

// How this start reaches a screen, decided from the environment and the
// command line before the application object exists. Printing from the
// command line needs none: where there is no display it runs on Qt's
// offscreen platform. Anything else needs one, and a start without it ends
// with a message instead of Qt's abort.
struct CStartPlatform
{
    bool bNeedsDisplay = true;     // the start shows a window
    bool bOffscreenOurs = false;   // we put offscreen in QT_QPA_PLATFORM (as the choice or a fallback)
    bool bOnX = false;             // Qt tries the X server first
};

// Decides, and sets QT_QPA_PLATFORM where the user has not: offscreen for a
// print without any display, the X server with offscreen to fall back on when
// only DISPLAY is given (an X server that does not answer is no display).
CStartPlatform ChooseStartPlatform(const QStringList& args);

// After the application object exists: false when the start needs a display
// and got none. Qt's own complaints about the X server it could not reach are
// kept quiet while the platform starts, where Karvo says so itself.
bool HasTheDisplayItNeeds(const CStartPlatform& platform);

// Around the application object's construction: Qt's warnings about an X
// server it could not reach, and the platform plugin it fell back from, are
// not shown while offscreen is our fallback (Karvo's own message follows).
void QuietPlatformFallback(const CStartPlatform& platform, bool bQuiet);

// On the offscreen platform, ours (printing, an export drawn without a
// display) or the user's: Qt's note that the plugin keeps no window size hints
// is not shown, as nothing on screen could follow them and the user can do
// nothing about it.
void QuietOffscreenSizeHints();
