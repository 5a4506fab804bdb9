#pragma once

#include "app/shell/ShellCommand.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The per-user local socket on which the desktop shell, or a second start of
// the program, asks the running program to open or print a game. It lives in
// the abstract namespace, so a crash leaves nothing behind that would block the
// next start. Only the user running the program may connect. A client sends one
// command (see ShellCommand.h) ending in a line break and gets "ok" or
// "refused" back; the command goes out through commandReceived and is never
// handed to a shell.
class CShellChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxMessageBytes = 16 * 1024;
    static constexpr int kDefaultClientTimeoutMs = 3000;

    explicit CShellChannel(QObject* pParent = nullptr);
    ~CShellChannel() override;

    // "Karvo-shell-<uid>": one channel per user.
    static QString DefaultServerName();

    // False when the name is taken, by a running program or by anyone else.
    bool Listen(const QString& strName = DefaultServerName());
    bool IsListening() const;

    // How long a client may take to send its command before it is refused,
    // and again to read the answer and hang up before it is cut off.
    void SetClientTimeout(int nMilliseconds) { m_nClientTimeoutMs = nMilliseconds; }
    // The user allowed to connect; the one running the program unless changed.
    void SetAllowedUid(unsigned nUid) { m_nAllowedUid = nUid; }

signals:
    void commandReceived(const CShellCommand& cmd);

private:
    void OnNewConnection();
    void Serve(QLocalSocket* pSocket, bool bAllowed);

    QLocalServer* m_pServer;
    int m_nClientTimeoutMs = kDefaultClientTimeoutMs;
    unsigned m_nAllowedUid;
};

// Hands cmd to the program listening on strName, if it runs as this user.
// True when it accepted the command. Blocks for at most nTimeoutMs.
bool SendShellCommand(const CShellCommand& cmd, const QString& strName = CShellChannel::DefaultServerName(),
                      int nTimeoutMs = CShellChannel::kDefaultClientTimeoutMs);
// The raw exchange behind SendShellCommand: the answer line, empty on failure.
QByteArray SendShellMessage(const QByteArray& message, const QString& strName, int nTimeoutMs);

// The user at the other end of a connected local socket, or -1 when unknown.
long long PeerUid(qintptr nSocketDescriptor);
