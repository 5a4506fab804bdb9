#include "app/StartupNotice.h"

#include "app/DisplayWatch.h"

#ifdef KARVO_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

#ifdef KARVO_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pszName)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(pConnection, 0, static_cast<std::uint16_t>(std::strlen(pszName)), pszName);
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(pConnection, cookie, nullptr);
    const xcb_atom_t atom = pReply ? pReply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(pReply);
    return atom;
}

// The message in pieces of 20 bytes on the root window, the first of type
// _NET_STARTUP_INFO_BEGIN, the last ending with the text's NUL.
void SendOnDisplay(const std::string& strMessage)
{
    int nScreen = 0;
    xcb_connection_t* pConnection = xcb_connect(nullptr, &nScreen);
    if (xcb_connection_has_error(pConnection)) {
        xcb_disconnect(pConnection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(pConnection));
    for (int i = 0; i < nScreen && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_atom_t begin = Atom(pConnection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(pConnection, "_NET_STARTUP_INFO");
    if (screens.data && begin != XCB_ATOM_NONE && more != XCB_ATOM_NONE) {
        const xcb_window_t root = screens.data->root;
        const std::size_t nLength = strMessage.size() + 1;   // the NUL ends it
        for (std::size_t nSent = 0; nSent < nLength; nSent += 20) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 8;
            event.window = root;
            event.type = nSent == 0 ? begin : more;
            std::memcpy(event.data.data8, strMessage.c_str() + nSent, std::min<std::size_t>(20, nLength - nSent));
            xcb_send_event(pConnection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
        }
        // A round trip: the server has taken every piece before we go.
        std::free(xcb_get_input_focus_reply(pConnection, xcb_get_input_focus(pConnection), nullptr));
    }
    xcb_disconnect(pConnection);
}
#endif

} // namespace

std::string StartupRemoveMessage(const std::string& strId)
{
    std::string strValue;
    bool bQuote = false;
    for (char c : strId) {
        if (c == ' ' || c == '"' || c == '\\')
            bQuote = true;
        if (c == '"' || c == '\\')
            strValue += '\\';
        strValue += c;
    }
    return "remove: ID=" + (bQuote ? '"' + strValue + '"' : strValue);
}

CStartupNotice CStartupNotice::FromEnvironment()
{
    CStartupNotice notice;
    if (const char* pszId = std::getenv("DESKTOP_STARTUP_ID"))
        notice.m_strId = pszId;
    return notice;
}

void CStartupNotice::Complete()
{
    const char* pszDisplay = std::getenv("DISPLAY");
    if (m_strId.empty() || !pszDisplay || !*pszDisplay)
        return;
    const std::string strMessage = StartupRemoveMessage(m_strId);
    m_strId.clear();
#ifdef KARVO_HAVE_XCB
    // A server that never answers would hold the end of the program: the
    // message goes from a thread of its own, waited for a little while.
    CDisplayWatch::FinishesWithin([strMessage] { SendOnDisplay(strMessage); }, CDisplayWatch::kAnswerWait);
#endif
}
