#include "app/shell/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

int s_pipe[2] = {-1, -1};
struct sigaction s_previous[kSignals.size()];

void OnSignal(int nSignal)
{
    // Only async-signal-safe calls here. A full pipe already holds a request.
    const int nSavedErrno = errno;
    const unsigned char c = static_cast<unsigned char>(nSignal);
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &c, 1);
    errno = nSavedErrno;
}

void RestoreHandlers()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &s_previous[i], nullptr);
}

} // namespace

CTerminationSignals::CTerminationSignals(QObject* pParent)
    : QObject(pParent)
{
    if (s_pipe[0] >= 0 || pipe2(s_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        if (s_pipe[0] < 0)
            s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &action, &s_previous[i]);
    m_pNotifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);
}

CTerminationSignals::~CTerminationSignals()
{
    if (!m_pNotifier)
        return;
    RestoreHandlers();
    delete m_pNotifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void CTerminationSignals::OnReadable()
{
    unsigned char buffer[16];
    ssize_t n = 0;
    int nSignal = 0;
    while ((n = ::read(s_pipe[0], buffer, sizeof buffer)) > 0)
        nSignal = buffer[n - 1];
    if (nSignal == 0)
        return;
    // From here on the default again: should the way out hang, the next one ends it.
    RestoreHandlers();
    emit terminationRequested(nSignal);
}
