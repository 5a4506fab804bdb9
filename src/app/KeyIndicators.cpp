#include "app/KeyIndicators.h"

#include <QGuiApplication>

#if defined(KARVO_HAVE_X11) && QT_CONFIG(xcb)
// Xlib last: its macros clash with Qt's names.
#include <X11/XKBlib.h>

namespace {

bool IndicatorOn(Display* pDisplay, const char* pszName)
{
    const Atom atom = XInternAtom(pDisplay, pszName, True);
    if (atom == None)
        return false;
    Bool bOn = False;
    if (!XkbGetNamedIndicator(pDisplay, atom, nullptr, &bOn, nullptr, nullptr))
        return false;
    return bOn == True;
}

} // namespace

CLockKeys QueryLockKeys()
{
    const auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay)
        return {};
    return {IndicatorOn(pDisplay, "Caps Lock"), IndicatorOn(pDisplay, "Num Lock"),
            IndicatorOn(pDisplay, "Scroll Lock")};
}

#else

CLockKeys QueryLockKeys()
{
    return {};
}

#endif
