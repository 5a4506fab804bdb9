#include "app/KeyIndicators.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>

#if defined(KARVO_HAVE_X11) && QT_CONFIG(xcb)
// Xlib last: its macros clash with Qt's names.
#include <X11/XKBlib.h>

namespace {

// The indicators by name, as XKB calls them.
constexpr std::array<const char*, 3> kIndicatorNames = {"Caps Lock", "Num Lock", "Scroll Lock"};

// Their atoms, interned once for the display: an atom lasts as long as the
// display does. One that does not exist yet (no keyboard names it) is asked for
// again next time.
const std::array<Atom, 3>& IndicatorAtoms(Display* pDisplay)
{
    static Display* s_pInternedFor = nullptr;
    static std::array<Atom, 3> s_atoms{};
    if (s_pInternedFor != pDisplay || std::find(s_atoms.begin(), s_atoms.end(), Atom{None}) != s_atoms.end()) {
        std::array<char*, 3> names{};
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = const_cast<char*>(kIndicatorNames[i]);
        if (!XInternAtoms(pDisplay, names.data(), static_cast<int>(names.size()), True, s_atoms.data()))
            s_atoms.fill(None);
        s_pInternedFor = pDisplay;
    }
    return s_atoms;
}

} // namespace

CLockKeys QueryLockKeys()
{
    const auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay)
        return {};
    const std::array<Atom, 3>& atoms = IndicatorAtoms(pDisplay);
    // Two round trips to the server, the indicators' names and their lights,
    // where asking by name took two for each key; this runs on every key release.
    XkbDescPtr pKeyboard = XkbAllocKeyboard();
    if (!pKeyboard)
        return {};
    CLockKeys keys;
    unsigned nLit = 0;
    if (XkbGetNames(pDisplay, XkbIndicatorNamesMask, pKeyboard) == Success && pKeyboard->names
        && XkbGetIndicatorState(pDisplay, XkbUseCoreKbd, &nLit) == Success) {
        for (int i = 0; i < XkbNumIndicators; ++i) {
            const Atom name = pKeyboard->names->indicators[i];
            const bool bLit = (nLit >> i) & 1U;
            if (name == None)
                continue;
            if (name == atoms[0])
                keys.bCaps = bLit;
            else if (name == atoms[1])
                keys.bNum = bLit;
            else if (name == atoms[2])
                keys.bScroll = bLit;
        }
    }
    XkbFreeKeyboard(pKeyboard, 0, True);
    return keys;
}

#else

CLockKeys QueryLockKeys()
{
    return {};
}

#endif
