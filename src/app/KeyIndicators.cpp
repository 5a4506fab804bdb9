#include "app/KeyIndicators.h"

#include "framework/qt/StandardCommands.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <utility>

CKeyIndicators::CKeyIndicators(QWidget* pWindow, std::function<void()> fnChanged)
    : QObject(pWindow), m_pWindow(pWindow), m_fnChanged(std::move(fnChanged)), m_keys(QueryLockKeys())
{
    pWindow->installEventFilter(this);
}

bool CKeyIndicators::IsOn(unsigned nIndicatorID) const
{
    switch (nIndicatorID) {
    case StdCmd::IndicatorCaps:
        return m_keys.bCaps;
    case StdCmd::IndicatorNum:
        return m_keys.bNum;
    case StdCmd::IndicatorScroll:
        return m_keys.bScroll;
    default:
        return false;
    }
}

bool CKeyIndicators::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Show:
        // Key events anywhere in the window, whichever widget has the focus,
        // pass its native window.
        if (pWatched == m_pWindow && !m_bWatchingKeys && m_pWindow->windowHandle()) {
            m_pWindow->windowHandle()->installEventFilter(this);
            m_bWatchingKeys = true;
        }
        break;
    case QEvent::WindowActivate:
        if (pWatched == m_pWindow)
            Update();
        break;
    case QEvent::KeyRelease:
        if (pWatched != m_pWindow)
            Update();
        break;
    default:
        break;
    }
    return false;
}

void CKeyIndicators::Update()
{
    const CLockKeys keys = QueryLockKeys();
    if (keys.bCaps == m_keys.bCaps && keys.bNum == m_keys.bNum && keys.bScroll == m_keys.bScroll)
        return;
    m_keys = keys;
    if (m_fnChanged)
        m_fnChanged();
}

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
