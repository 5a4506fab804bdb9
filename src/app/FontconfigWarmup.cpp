#include "app/FontconfigWarmup.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef KARVO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

CFontconfigWarmup* s_pRunning = nullptr;

} // namespace

CFontconfigWarmup::CFontconfigWarmup()
{
#ifdef KARVO_HAVE_FONTCONFIG
    // Fontconfig is safe to start from two threads: the first configuration
    // made becomes the current one. Qt's font database is safe from any thread
    // (it holds its lock while it lists the fonts). Whatever Qt lays out
    // meanwhile (an early message box) is right, only slower.
    m_thread = std::thread([] {
        FcInit();
        QFontDatabase::families();
    });
    s_pRunning = this;
#endif
}

CFontconfigWarmup::~CFontconfigWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
    if (s_pRunning == this)
        s_pRunning = nullptr;
}

void FinishFontconfigWarmup()
{
    if (s_pRunning && s_pRunning->m_thread.joinable())
        s_pRunning->m_thread.join();
}
