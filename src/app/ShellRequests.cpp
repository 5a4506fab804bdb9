#include "app/ShellRequests.h"

#include <QApplication>

#include <utility>

CShellRequests::CShellRequests(CShellChannel& channel, std::function<void(const CShellCommand&)> fnHandle,
                               QObject* pParent)
    : QObject(pParent), m_fnHandle(std::move(fnHandle))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CShellRequests::HandleNext);
    channel.SetAdmission([this] { return m_waiting.size() < kMaxWaiting; });
    connect(&channel, &CShellChannel::commandReceived, this, [this](const CShellCommand& cmd) {
        m_waiting.push_back(cmd);
        if (!m_timer.isActive())
            m_timer.start(0);
    });
}

void CShellRequests::HandleNext()
{
    if (m_waiting.empty())
        return;
    // Not into a dialog that is waiting for the user, nor into a request
    // still being carried out further up.
    if (m_bHandling || QApplication::activeModalWidget()) {
        m_timer.start(kBusyRetryMs);
        return;
    }
    const CShellCommand cmd = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_bHandling = true;
    m_fnHandle(cmd);
    m_bHandling = false;
    if (!m_waiting.empty())
        m_timer.start(0);
}
