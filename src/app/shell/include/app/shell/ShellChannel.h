#pragma once

#include "app/shell/ShellCommand.h"

#include <QObject>
#include <QString>

#include <functional>

class QProcessEnvironment;
class QSocketNotifier;
class QTimer;

// The local socket of a user's desktop session on which the desktop shell, or
// a second start of the program, asks the running program to open or print a
// game. It lives in the abstract namespace, so a crash leaves nothing behind
// that would block the next start. Only the user running the program may
// connect. A client sends one command (see ShellCommand.h) ending in a line
// break and gets "ok", "refused" (not a command, or not allowed) or "busy"
// (too many requests already wait) back; an accepted command goes out through
// commandReceived and is never handed to a shell.
class CShellChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxMessageBytes = 16 * 1024;
    static constexpr int kDefaultClientTimeoutMs = 3000;

    explicit CShellChannel(QObject* pParent = nullptr);
    ~CShellChannel() override;

    // One channel per user and desktop session: "Karvo-shell-<uid>-<session>"
    // for the session this program runs in.
    static QString DefaultServerName();
    static QString ServerNameFor(unsigned nUid, const QString& strSession);
    // The desktop session of an environment: its Wayland or X display, or
    // else its login session; empty when it has none of them.
    static QString DesktopSessionOf(const QProcessEnvironment& env);

    // False when the name is taken, by a running program or by anyone else.
    bool Listen(const QString& strName = DefaultServerName());
    bool IsListening() const;

    // How long a client may take to send its command before it is refused,
    // and again to read the answer and hang up before it is cut off.
    void SetClientTimeout(int nMilliseconds) { m_nClientTimeoutMs = nMilliseconds; }
    // The user allowed to connect; the one running the program unless changed.
    void SetAllowedUid(unsigned nUid) { m_nAllowedUid = nUid; }
    // Asked for each well-formed command: false answers "busy" and drops it.
    void SetAdmission(std::function<bool()> fnAdmit) { m_fnAdmit = std::move(fnAdmit); }

signals:
    void commandReceived(const CShellCommand& cmd);
    // A connection could not be taken yet (nError, such as EMFILE); it is
    // taken once the program has the means again.
    void acceptDeferred(int nError);

private:
    void OnNewConnection();
    void PauseAccepting(int nError);
    void Serve(int fd, bool bAllowed);

    int m_nListenFd = -1;
    QSocketNotifier* m_pNotifier = nullptr;
    QTimer* m_pRetryTimer;
    std::function<bool()> m_fnAdmit;
    int m_nClientTimeoutMs = kDefaultClientTimeoutMs;
    unsigned m_nAllowedUid;
};

// Hands cmd to the program listening on strName, if it runs as this user.
// True when it accepted the command. Blocks for at most nTimeoutMs.
bool SendShellCommand(const CShellCommand& cmd, const QString& strName = CShellChannel::DefaultServerName(),
                      int nTimeoutMs = CShellChannel::kDefaultClientTimeoutMs);
// The raw exchange behind SendShellCommand: the answer line, empty on failure.
QByteArray SendShellMessage(const QByteArray& message, const QString& strName, int nTimeoutMs);

// The user at the other end of a connected Unix-domain socket, or -1 when unknown.
long long PeerUid(qintptr nSocketDescriptor);
