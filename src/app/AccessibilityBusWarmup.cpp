#include "app/AccessibilityBusWarmup.h"

#include <QGuiApplication>

#ifdef KARVO_HAVE_QTDBUS
#include <QDBusConnection>
#endif

CAccessibilityBusWarmup::CAccessibilityBusWarmup()
{
#ifdef KARVO_HAVE_QTDBUS
    // The platforms whose integration makes the AT-SPI bridge; offscreen has none.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    // Qt's bus connections are shared and safe from any thread: the one made
    // here is the one the bridge asks for.
    m_thread = std::thread([] { QDBusConnection::sessionBus(); });
#endif
}

CAccessibilityBusWarmup::~CAccessibilityBusWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
}
