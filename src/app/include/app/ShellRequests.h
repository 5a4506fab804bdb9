#pragma once

#include "app/shell/ShellChannel.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

// The requests of the shell channel, carried out one at a time outside the
// socket's own handling and never into a dialog that waits for the user.
// While one is open they wait, at most kMaxWaiting of them; the channel
// answers "busy" to any more, so a flood cannot pile up dialogs.
class CShellRequests : public QObject
{
public:
    static constexpr std::size_t kMaxWaiting = 8;
    // How often a request waiting for a dialog to close looks again.
    static constexpr int kBusyRetryMs = 250;

    CShellRequests(CShellChannel& channel, std::function<void(const CShellCommand&)> fnHandle,
                   QObject* pParent = nullptr);

    std::size_t Waiting() const { return m_waiting.size(); }

private:
    void HandleNext();

    std::function<void(const CShellCommand&)> m_fnHandle;
    std::deque<CShellCommand> m_waiting;
    QTimer m_timer;
    bool m_bHandling = false;
};
