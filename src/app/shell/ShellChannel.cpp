#include "app/shell/ShellChannel.h"

#include <QDeadlineTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char kAccepted[] = "ok\n";
const char kRefused[] = "refused\n";
const char kBusy[] = "busy\n";

constexpr int kBacklog = 64;
// How long a listener out of descriptors waits before it accepts again.
constexpr int kAcceptRetryMs = 100;
constexpr qsizetype kMaxSessionNameBytes = 48;

// Stops our side of the conversation once the answer has left. Closing a
// local socket while the peer's bytes still wait unread in it resets the
// connection, and the peer then loses the answer too; so we only stop writing
// (the peer reads the answer, then the end) and close when the peer does.
void EndWriting(QLocalSocket* pSocket)
{
    if (pSocket->bytesToWrite() > 0)
        return;   // again from bytesWritten
    ::shutdown(static_cast<int>(pSocket->socketDescriptor()), SHUT_WR);
}

std::optional<CShellCommand> DecodeMessage(const QByteArray& line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strText = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    return ParseShellCommand(strText);
}

} // namespace

CShellChannel::CShellChannel(QObject* pParent)
    : QObject(pParent)
    , m_pRetryTimer(new QTimer(this))
    , m_nAllowedUid(geteuid())
{
    m_pRetryTimer->setSingleShot(true);
    connect(m_pRetryTimer, &QTimer::timeout, this, [this] {
        if (m_pNotifier)
            m_pNotifier->setEnabled(true);
        OnNewConnection();
    });
}

CShellChannel::~CShellChannel()
{
    if (m_nListenFd >= 0)
        ::close(m_nListenFd);
}

QString CShellChannel::DefaultServerName()
{
    return ServerNameFor(geteuid(), DesktopSessionOf(QProcessEnvironment::systemEnvironment()));
}

QString CShellChannel::ServerNameFor(unsigned nUid, const QString& strSession)
{
    const QString strUser = QStringLiteral("Karvo-shell-%1").arg(nUid);
    if (strSession.isEmpty())
        return strUser;
    // Kept to plain characters and short, whatever the session is called.
    QByteArray part = strSession.toUtf8().toPercentEncoding(":");
    if (part.size() > kMaxSessionNameBytes)
        part = QCryptographicHash::hash(part, QCryptographicHash::Sha1).toHex();
    return strUser + QLatin1Char('-') + QString::fromLatin1(part);
}

QString CShellChannel::DesktopSessionOf(const QProcessEnvironment& env)
{
    // The display the window would go to: requests from another one belong
    // to the Karvo there.
    const QString strWayland = env.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (!strWayland.isEmpty())
        return QStringLiteral("wayland:") + strWayland;
    QString strDisplay = env.value(QStringLiteral("DISPLAY"));
    if (!strDisplay.isEmpty()) {
        // ":0", ":0.0" and "unix:0" are one display; the screen is not part of it.
        const qsizetype nColon = strDisplay.lastIndexOf(QLatin1Char(':'));
        const qsizetype nDot = strDisplay.indexOf(QLatin1Char('.'), nColon);
        if (nColon >= 0 && nDot > nColon)
            strDisplay.truncate(nDot);
        if (strDisplay.startsWith(QLatin1String("unix:")))
            strDisplay.remove(0, 4);
        return QStringLiteral("x11") + (strDisplay.startsWith(QLatin1Char(':')) ? QString() : QStringLiteral(":"))
               + strDisplay;
    }
    const QString strSession = env.value(QStringLiteral("XDG_SESSION_ID"));
    return strSession.isEmpty() ? QString() : QStringLiteral("session:") + strSession;
}

bool CShellChannel::Listen(const QString& strName)
{
    if (m_nListenFd >= 0)
        return false;
    const QByteArray name = QFile::encodeName(strName);
    sockaddr_un addr{};
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) + 1 > sizeof addr.sun_path)
        return false;
    // The abstract namespace: no file that a crash could leave behind.
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
    const auto nLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), nLength) != 0 || ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return false;
    }
    m_nListenFd = fd;
    m_pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CShellChannel::OnNewConnection);
    return true;
}

bool CShellChannel::IsListening() const
{
    return m_nListenFd >= 0;
}

void CShellChannel::OnNewConnection()
{
    while (m_nListenFd >= 0) {
        const int fd = ::accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            const int nError = errno;
            if (nError == EINTR || nError == ECONNABORTED || nError == EPROTO)
                continue;
            if (nError == EAGAIN || nError == EWOULDBLOCK)
                return;
            PauseAccepting(nError);
            return;
        }
        auto* pSocket = new QLocalSocket(this);
        if (!pSocket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(fd);
            delete pSocket;
            continue;
        }
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        // Anyone on the machine can reach an abstract socket: check who it is.
        Serve(pSocket, PeerUid(fd) == m_nAllowedUid);
    }
}

// Out of descriptors or memory: the connection waits in the backlog, and the
// listener stays; look again a little later rather than spin on a socket that
// stays readable. The sanitizer's type check needs a pipe to look at memory,
// which it cannot have with no descriptor left, so it stays out of here.
__attribute__((no_sanitize("vptr"))) void CShellChannel::PauseAccepting(int nError)
{
    m_pNotifier->setEnabled(false);
    m_pRetryTimer->start(kAcceptRetryMs);
    emit acceptDeferred(nError);
}

void CShellChannel::Serve(QLocalSocket* pSocket, bool bAllowed)
{
    pSocket->setReadBufferSize(kMaxMessageBytes + 1);
    auto pBuffer = std::make_shared<QByteArray>();
    auto pDone = std::make_shared<bool>(false);
    auto* pTimer = new QTimer(pSocket);
    pTimer->setSingleShot(true);
    const int nTimeoutMs = m_nClientTimeoutMs;
    // One answer per connection; then the peer has its time again to read it
    // and hang up before we cut it off.
    auto finish = [pSocket, pDone, pTimer, nTimeoutMs](const char* szAnswer) {
        if (*pDone)
            return;
        *pDone = true;
        pSocket->readAll();   // anything after the one message is ignored
        pSocket->write(szAnswer);
        pSocket->flush();
        EndWriting(pSocket);
        pTimer->start(nTimeoutMs);
    };

    connect(pSocket, &QLocalSocket::bytesWritten, pSocket, [pSocket, pDone] {
        if (*pDone)
            EndWriting(pSocket);
    });
    connect(pTimer, &QTimer::timeout, pSocket, [pSocket, pDone, finish] {
        if (!*pDone) {
            finish(kRefused);
            return;
        }
        pSocket->abort();
        pSocket->deleteLater();
    });
    connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket, pBuffer, pDone, finish] {
        if (*pDone) {
            pSocket->readAll();
            return;
        }
        pBuffer->append(pSocket->read(kMaxMessageBytes + 1 - pBuffer->size()));
        const qsizetype nEnd = pBuffer->indexOf('\n');
        if (nEnd < 0) {
            if (pBuffer->size() > kMaxMessageBytes)
                finish(kRefused);
            return;
        }
        const std::optional<CShellCommand> cmd = DecodeMessage(pBuffer->left(nEnd));
        if (!cmd) {
            finish(kRefused);
            return;
        }
        // Too many waiting already: said so, and dropped.
        if (m_fnAdmit && !m_fnAdmit()) {
            finish(kBusy);
            return;
        }
        finish(kAccepted);
        emit commandReceived(*cmd);
    });

    if (bAllowed)
        pTimer->start(m_nClientTimeoutMs);
    else
        finish(kRefused);
}

long long PeerUid(qintptr nSocketDescriptor)
{
    if (nSocketDescriptor < 0)
        return -1;
    ucred cred{};
    socklen_t nLength = sizeof cred;
    if (getsockopt(static_cast<int>(nSocketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &nLength) != 0
        || nLength != sizeof cred)
        return -1;
    return cred.uid;
}

QByteArray SendShellMessage(const QByteArray& message, const QString& strName, int nTimeoutMs)
{
    const QDeadlineTimer deadline(nTimeoutMs);
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(strName);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return {};
    // The name could have been taken by another user: hand our file names to nobody else.
    if (PeerUid(socket.socketDescriptor()) != geteuid())
        return {};
    socket.write(message);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return {};
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64) {
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer.append(socket.readAll());
    }
    return answer;
}

bool SendShellCommand(const CShellCommand& cmd, const QString& strName, int nTimeoutMs)
{
    const QByteArray message = FormatShellCommand(cmd).toUtf8() + '\n';
    return SendShellMessage(message, strName, nTimeoutMs) == kAccepted;
}
