#include "app/FontconfigWarmup.h"

#include "framework/core/ThreadBeside.h"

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
    // once the application exists (it holds its lock while it lists the
    // fonts). Whatever Qt lays out meanwhile (an early message box) is right,
    // only slower. The thread starts beside this one, which goes on to start Qt.
    m_thread = StartThreadBeside([this] {
        FcInit();
        std::unique_lock lock(m_mutex);
        m_go.wait(lock, [this] { return m_bGo; });
        if (!m_bList)
            return;
        lock.unlock();
        QFontDatabase::families();
    });
    s_pRunning = this;
#endif
}

CFontconfigWarmup::~CFontconfigWarmup()
{
    Join();
    if (s_pRunning == this)
        s_pRunning = nullptr;
}

CFontconfigWarmup::CListing CFontconfigWarmup::ListQtFonts()
{
    Go(true);
    return CListing(*this);
}

CFontconfigWarmup::CListing::~CListing()
{
    m_warmup.Join();
}

void CFontconfigWarmup::Go(bool bList)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_bGo)
            return;
        m_bGo = true;
        m_bList = bList;
    }
    m_go.notify_all();
}

void CFontconfigWarmup::Join()
{
    Go(false);   // a start that never got as far as Qt lists nothing
    if (m_thread.joinable())
        m_thread.join();
}

void FinishFontconfigWarmup()
{
    if (s_pRunning)
        s_pRunning->Join();
}
